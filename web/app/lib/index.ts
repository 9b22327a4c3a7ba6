export { getUserDisplayName, getChannelDisplayName, type NamedUser, type NamedChannel } from './display_names';
export { setAppliedTimeZone, getAppliedTimeZone, installTimeZoneFormatting } from './time_zone';
export { SOUND_URLS, playSound, playLoopingSound } from './sounds';
export { organisationSlug } from './organisation_slug';
export { BoundedIdSet } from './bounded_id_set';
export { SoundGate } from './sound_gate';
