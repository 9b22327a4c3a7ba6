/** The settings sections in their order, and who sees which. */

export const SETTINGS_TABS = [
  { id: 'account', label: 'My account' },
  { id: 'company', label: 'Company' },
  { id: 'appearance', label: 'Appearance' },
  { id: 'notifications', label: 'Notifications' },
  { id: 'shortcuts', label: 'Keyboard shortcuts' },
  { id: 'privacy', label: 'Privacy & security' },
  { id: 'devices', label: 'Connected devices' },
  { id: 'sessions', label: 'Active sessions' },
  { id: 'meetings', label: 'Meetings' },
  { id: 'integrations', label: 'Integrations' },
  { id: 'migration', label: 'Migration' },
  { id: 'about', label: 'About' },
] as const;

export type SettingsTabId = (typeof SETTINGS_TABS)[number]['id'];

const NEEDED: Partial<Record<SettingsTabId, string>> = {
  company: 'admin.organization.settings',
  integrations: 'admin.organization.settings',
  migration: 'hrms.integration.view',
};

export function visibleTabs(can: (permission: string) => boolean) {
  return SETTINGS_TABS.filter((tab) => {
    const needed = NEEDED[tab.id];
    return needed === undefined || can(needed);
  });
}

/** The section to show: the stored one when it is listed and visible, else "account" (also for the old "developer"). */
export function shownSection(section: string | null | undefined, visible: ReadonlyArray<{ id: SettingsTabId }>): SettingsTabId {
  const found = visible.find((tab) => tab.id === section);
  return found ? found.id : 'account';
}
