import { UserRound } from 'lucide-react';
import { cn } from '../cn';
import { Avatar, AvatarFallback, AvatarImage } from './avatar';
import { useAvatarUrl } from './use_avatar_url';

export const USER_AVATAR_TEXT = { fallbackName: 'User' };

/** The fields of a user that the avatar reads. */
export interface AvatarUser {
  firstName?: string | null;
  lastName?: string | null;
  email?: string | null;
  avatarFileId?: string | null;
}

/** First and last name, else the e-mail's local part, else "User". */
export function avatarDisplayName(user: AvatarUser | null | undefined): string {
  const name = `${user?.firstName ?? ''} ${user?.lastName ?? ''}`.trim();
  if (name) return name;
  const local = user?.email?.split('@')[0]?.trim();
  return local || USER_AVATAR_TEXT.fallbackName;
}

export interface UserAvatarProps {
  user: AvatarUser | null | undefined;
  className?: string;
}

/** The user's stored picture, or a person icon while there is none. */
export function UserAvatar({ user, className }: UserAvatarProps) {
  const url = useAvatarUrl(user?.avatarFileId);
  return (
    <Avatar className={cn(className)}>
      {url && <AvatarImage src={url} alt={avatarDisplayName(user)} />}
      <AvatarFallback aria-label={avatarDisplayName(user)}>
        <UserRound aria-hidden />
      </AvatarFallback>
    </Avatar>
  );
}
