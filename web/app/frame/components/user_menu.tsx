import { LogOut, Settings } from 'lucide-react';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger, useAvatarUrl } from '@zentrova-one/ui';
import { getUserDisplayName } from '../../lib';
import { setActiveView } from '../../navigation';
import { usePermissionContext } from '../../permissions';
import { signOutAndReload } from '../../startup/sign_out';
import { useSwitchOrganisation } from '../../startup/use_switch_organisation';
import type { FrameIdentity } from '../use_frame_data';
import { FRAME_TEXT as T } from './frame_texts';
import { presenceDotClass } from '../../realtime';
import { useOwnPresence } from './use_frame_sync';

/** The member's initial: of the display name, "?" while loading. */
export function memberInitial(me: FrameIdentity['me']): string {
  if (!me) return '?';
  return getUserDisplayName(me, 'User').charAt(0).toUpperCase();
}

/** Avatar with the member's name; the menu holds profile, organisation switching and sign-out. */
export function UserMenu({ me, organisation, organisations, compact = false }: FrameIdentity & { compact?: boolean }) {
  const switchOrganisation = useSwitchOrganisation();
  const { user } = usePermissionContext();
  const others = organisations.filter((o) => o.id !== organisation?.id);
  const presence = useOwnPresence(me?.id);
  const picture = useAvatarUrl(me?.avatarFileId);
  return (
    <DropdownMenu>
      <DropdownMenuTrigger
        aria-label={T.userMenu}
        className="flex items-center gap-2 rounded-full py-0.5 pr-2 pl-0.5 text-sm text-text hover:bg-border/50"
      >
        <span className="relative flex size-8 items-center justify-center rounded-full bg-primary text-sm font-semibold text-primary-foreground">
          {picture ? <img data-testid="own-avatar" src={picture} alt="" className="size-8 rounded-full object-cover" /> : memberInitial(me)}
          <span data-testid="own-presence" data-status={presence} className={`absolute -right-0.5 -bottom-0.5 size-2.5 rounded-full ring-2 ring-surface-elevated ${presenceDotClass(presence)}`} />
        </span>
        <span data-testid="workspace-member" className={compact ? 'sr-only' : 'hidden max-w-40 truncate font-medium md:inline'}>
          {getUserDisplayName(me, '…')}
        </span>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="min-w-56">
        <div className="px-2 py-1.5">
          <div className="truncate text-sm font-medium text-text">{getUserDisplayName(me, '…')}</div>
          <div data-testid="workspace-role" className="truncate text-xs text-text-muted">{user?.roleName ?? '…'}</div>
        </div>
        <DropdownMenuSeparator />
        <DropdownMenuItem onSelect={() => setActiveView('settings')}>
          <Settings aria-hidden className="size-4" />
          {T.profile}
        </DropdownMenuItem>
        {others.length > 0 && (
          <>
            <DropdownMenuSeparator />
            <div className="px-2 py-1 text-xs font-medium text-text-muted">{T.switchOrganisation}</div>
            {others.map((o) => (
              <DropdownMenuItem key={o.id} onSelect={() => switchOrganisation(o.id)}>
                {o.name}
              </DropdownMenuItem>
            ))}
          </>
        )}
        <DropdownMenuSeparator />
        <DropdownMenuItem data-testid="sign-out" onSelect={() => void signOutAndReload()}>
          <LogOut aria-hidden className="size-4" />
          {T.signOut}
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
