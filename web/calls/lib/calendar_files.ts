import { openExternalUrl } from '../../app/bridge';
import { saveBlobToDisk } from '../../app/files';
import type { Meeting } from '../api';
import type { GuestMeetingInfo } from '../guest_api';
import { buildGuestCalendarLink, buildMeetingCalendarLink, DEFAULT_REMINDER_MINUTES, guestIcsText, icsFileName, memberIcsText } from './calendar_export';

const save = (text: string, title: string) => saveBlobToDisk(new Blob([text], { type: 'text/calendar' }), icsFileName(title));

/** Saves a member's calendar file of the meeting, with an alarm that many minutes before (none for 0). */
export const buildMeetingIcs = (meeting: Meeting, reminderMinutes = DEFAULT_REMINDER_MINUTES) => save(memberIcsText(meeting, reminderMinutes), meeting.title);

/** Saves a guest's calendar file of the meeting (an alarm 15 minutes before). */
export const saveGuestMeetingIcs = (info: GuestMeetingInfo, joinToken: string | null | undefined) => save(guestIcsText(info, joinToken), info.title);

export const openMeetingCalendarLink = (meeting: Meeting) => openExternalUrl(buildMeetingCalendarLink(meeting));
export const openGuestCalendarLink = (info: GuestMeetingInfo, joinToken: string | null | undefined) => openExternalUrl(buildGuestCalendarLink(info, joinToken));
