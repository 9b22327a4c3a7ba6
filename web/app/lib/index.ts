export { getUserDisplayName, getChannelDisplayName, type NamedUser, type NamedChannel } from './display_names';
export { encodeMentions, decodeMentions, type Mentionable } from './mentions';
export { setAppliedTimeZone, getAppliedTimeZone, installTimeZoneFormatting } from './time_zone';
export { SOUND_URLS, playSound, playLoopingSound } from './sounds';
