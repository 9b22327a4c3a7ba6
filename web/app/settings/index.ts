export { SettingsPage } from './components/settings_page';
export { AboutPage } from './components/about_page';
export { UpdatePrompt, UpdateDialog, createUpdateController, updatesActive } from './components/update_prompt';
export { ThemeSync, isDarkTheme } from './theme_sync';
export { registerSettingsSection, type HostedSectionId } from './hosted_sections';
export { SETTINGS_TABS, type SettingsTabId } from './lib/settings_tabs';
export { sessionDeviceLabel } from './lib/session_device_label';
export { CHECK_FOR_UPDATES_EVENT, UPDATE_CHECK_RESULT_EVENT } from './lib/update_texts';
export { shellUpdater, shellAppVersion, UPDATER_PROGRESS_EVENT, type UpdaterClient } from './updater_client';
