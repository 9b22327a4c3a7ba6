export { ChannelScreen, shownChannel } from './channel_screen';
export { channelAbilities, channelRole, CHANNEL_PERMISSIONS, type ChannelAbilities } from './channel_abilities';
export { CHANNEL_TEXT, SETTINGS_TEXT, PARTICIPANTS_TEXT, CREATE_CHANNEL_TEXT } from './channel_screen_text';
export { ChannelSettingsDialog } from './channel_settings_dialog';
export { ParticipantsDialog } from './participants_dialog';
