import { clearAccessToken, readRefreshToken, setActiveOrganisation } from '../auth';
import { apiRequest } from './api_request';

/**
 * Signs out: tells the server (failures ignored), ends the session here and forgets the organisation.
 * Answers false when the saved session could not be deleted from the secure store.
 */
export async function logout(): Promise<boolean> {
  const refreshToken = await readRefreshToken();
  if (refreshToken) {
    try {
      await apiRequest('/auth/logout', { method: 'POST', body: { refreshToken }, org: null }, false);
    } catch {
      // the session ends on this device either way
    }
  }
  const deleted = await clearAccessToken();
  setActiveOrganisation(null);
  return deleted;
}
