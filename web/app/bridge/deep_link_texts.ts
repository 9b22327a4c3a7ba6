/** Texts the deep-link router shows. */

export const PROVIDER_CONNECT_ERROR_REASONS: Readonly<Record<string, string>> = {
  access_denied: 'authorisation was declined at the provider',
  user_cancelled_authorize: 'authorisation was cancelled',
  invalid_callback: 'the provider response was malformed',
  invalid_state: 'the connect session expired — start again',
  no_accounts: 'the provider returned no manageable accounts',
  exchange_failed: 'the token exchange failed',
  unknown_provider: 'unknown provider',
};

export const CONNECT_RETRY_TEXT = "couldn't finish connecting — please try again";

export const hrmsConnectFailed = (reason: string) => `HRMS provider connect failed: ${reason}.`;
export const socialConnectFailed = (text: string) => `Social account connect failed: ${text}.`;

/** Shown when a connect link carries a token for a connection this app did not start. */
export const UNREQUESTED_CONNECT_TEXT =
  "That connection link wasn't started from this app, so nothing was connected. Start the connection again from Accounts.";

/** Web-storage key under which the e-mail screens find the token of a mailbox connection. */
export const PENDING_EMAIL_CONNECT_KEY = 'zentrova-one:pendingEmailConnect';
