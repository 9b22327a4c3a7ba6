/** What the authentication gate shows for the state of its queries. Pure logic. */

export type AuthGateView = 'spinner' | 'session-restore' | 'organisations-error' | 'organisation-setup' | 'workspace';

export interface AuthGateFacts {
  tokenLoading: boolean;
  hasToken: boolean;
  organisationsLoading: boolean;
  organisationsFailed: boolean;
  organisationCount: number;
  setupRunning: boolean;
}

export function authGateView(f: AuthGateFacts): AuthGateView {
  if (f.tokenLoading) return 'spinner';
  if (!f.hasToken) return 'session-restore';
  if (f.organisationsLoading) return 'spinner';
  if (f.organisationsFailed) return 'organisations-error';
  if (f.organisationCount === 0 || f.setupRunning) return 'organisation-setup';
  return 'workspace';
}
