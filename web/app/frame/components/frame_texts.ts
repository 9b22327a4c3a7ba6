export const FRAME_TEXT = {
  search: 'Search',
  shortcutMac: '⌘ K',
  shortcutOther: 'Ctrl + K',
  settings: 'Settings',
  details: 'Details panel',
  notifications: 'Notifications',
  userMenu: 'User menu',
  profile: 'Profile & settings',
  signOut: 'Sign out',
  switchOrganisation: 'Switch organisation',
  offline: "You're offline — messages are queued locally and will send when you reconnect.",
  syncingBanner: 'Syncing pending changes…',
  connected: 'Connected',
  reconnecting: 'Reconnecting',
  offlineState: 'Offline',
  syncing: 'Syncing',
  refresh: 'Refresh',
  pending: (n: number) => `${n} pending`,
  synced: 'Synced',
  notSynced: 'Not synced',
  copyright: '© Zentrova One',
  goBack: 'Go back',
  openMenu: 'Open workspace menu',
  closeMenu: 'Close workspace menu',
  switchWorkspace: 'Switch workspace',
  primaryNavigation: 'Primary navigation',
};

/** Whether the platform or user agent says Mac. */
export function isMacPlatform(): boolean {
  if (typeof navigator === 'undefined') return false;
  return /mac/i.test(navigator.platform || navigator.userAgent);
}
