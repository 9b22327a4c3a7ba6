import { logout } from '../auth/logout';
import { useAppStore } from '../navigation/app_store';
import { reloadPage } from './page_reload';

/** "Sign out" on a start-up screen: end the session, forget the organisation, reload the page. */
export async function signOutAndReload(): Promise<void> {
  await logout();
  useAppStore.getState().setOrganisation(null);
  reloadPage();
}
