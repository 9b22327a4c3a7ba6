/** Links of board objects leave the app only through the system opener, and only as web addresses. */
import { toast } from '@zentrova-one/ui';
import { openExternalUrl } from '../../app/bridge';
import { openableLink } from '../lib/object_edits';

export const LINK_REFUSED_TEXT = 'Only web addresses (http or https) open from a board.';

/** Opens the link through the system opener; anything but http and https is refused with a message. */
export function openBoardLink(url: string): boolean {
  const safe = openableLink(url);
  if (!safe) {
    toast.error(LINK_REFUSED_TEXT);
    return false;
  }
  void openExternalUrl(safe);
  return true;
}
