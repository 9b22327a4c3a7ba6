/** Texts of the update prompt. */
export const UPDATE_TEXT = {
  checkFailed: "Couldn't check for updates — please try again later.",
  installFailed: "The update couldn't be installed — please try again or download it manually.",
  restartFailed: "Couldn't restart the app — please quit and reopen it manually.",
  titleAvailable: (version: string) => `Update available — v${version}`,
  titleInstalled: 'Update ready to restart',
  titleError: 'Update failed',
  available: (current: string) => `A new version of Zentrova One is available (you have v${current}).`,
  downloading: 'Downloading and installing the update…',
  installed: 'The update has been installed. Restart the app to finish.',
  failed: 'The update could not be downloaded or installed.',
  updateNow: 'Update now',
  notNow: 'Not now',
  later: 'Later',
  dismiss: 'Dismiss',
  retry: 'Retry',
  restartNow: 'Restart now',
  restarting: 'Restarting…',
  progress: (percent: number, done: string, total: string) => `${percent}% — ${done} of ${total}`,
  downloaded: (done: string) => `${done} downloaded`,
};

export const CHECK_FOR_UPDATES_EVENT = 'zentrova-one:check-for-updates';
export const UPDATE_CHECK_RESULT_EVENT = 'zentrova-one:update-check-result';
export const DISMISSED_UPDATE_KEY = 'zentrova-one:dismissed-update-version';
export const AUTOMATIC_CHECK_MS = 1_800_000;
export const MANUAL_CHECK_SPINNER_MS = 15_000;

export type UpdateCheckResult = 'latest' | 'available' | 'error';
