import { getUserDisplayName, type NamedUser } from '../../app/lib';
import { decodeMentions } from './mentions';

/** How messages are credited and quoted in one line: "You" for the viewer, else the display name. */

export const YOU = 'You';

export function authorLabel(senderId: string, viewerId: string | null | undefined, users: ReadonlyMap<string, NamedUser>): string {
  return viewerId && senderId === viewerId ? YOU : getUserDisplayName(users.get(senderId));
}

/** A message's text with stored mentions as "@" and a name (the id for unknown people). */
export function plainText(content: string, users: ReadonlyMap<string, NamedUser>): string {
  return decodeMentions(content, (id) => {
    const user = users.get(id);
    return user ? getUserDisplayName(user) : id;
  });
}

/** The map as the display-name helpers take it. */
export const usersRecord = (users: ReadonlyMap<string, NamedUser>): Record<string, NamedUser> => Object.fromEntries(users);
