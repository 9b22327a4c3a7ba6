import { logout } from '../api';
import { dialog, isDesktopShell } from '../bridge';
import { useAppStore } from '../navigation';
import { reloadPage } from './page_reload';

export const SIGN_OUT_TEXT = {
  notDeleted:
    "You are signed out, but your saved sign-in couldn't be removed from this device's secure storage. It will be removed the next time Zentrova One starts.",
};

/**
 * "Sign out": end the session, forget the organisation, reload the page. When the saved session
 * could not be deleted (only the shell keeps one) the member is told first, in the shell's dialog.
 */
export async function signOutAndReload(): Promise<void> {
  const deleted = await logout();
  useAppStore.getState().setOrganisation(null);
  if (!deleted && isDesktopShell()) await dialog.message(SIGN_OUT_TEXT.notDeleted, { kind: 'warning' }).catch(() => undefined);
  reloadPage();
}
