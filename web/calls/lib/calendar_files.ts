import { toastError } from '@zentrova-one/ui';
import { openExternalUrl } from '../../app/bridge';
import { saveBlobToDisk } from '../../app/files';
import type { Meeting } from '../api';
import type { GuestMeetingInfo } from '../guest_api';
import { buildGuestCalendarLink, buildMeetingCalendarLink, DEFAULT_REMINDER_MINUTES, guestIcsText, icsFileName, memberIcsText } from './calendar_export';

const save = (text: string, title: string) => saveBlobToDisk(new Blob([text], { type: 'text/calendar' }), icsFileName(title));

const CALENDAR_FAILED = "Couldn't add the meeting to a calendar";

/** Runs a calendar export; a meeting that cannot be exported (no valid start) is told, not thrown. */
async function exporting(run: () => Promise<unknown>): Promise<void> {
  try {
    await run();
  } catch (error) {
    toastError(error, CALENDAR_FAILED);
  }
}

/** Saves a member's calendar file of the meeting, with an alarm that many minutes before (none for 0). */
export const buildMeetingIcs = (meeting: Meeting, reminderMinutes = DEFAULT_REMINDER_MINUTES) =>
  exporting(() => save(memberIcsText(meeting, reminderMinutes), meeting.title));

/** Saves a guest's calendar file of the meeting (an alarm 15 minutes before). */
export const saveGuestMeetingIcs = (info: GuestMeetingInfo, joinToken: string | null | undefined) =>
  exporting(() => save(guestIcsText(info, joinToken), info.title));

export const openMeetingCalendarLink = (meeting: Meeting) => exporting(() => openExternalUrl(buildMeetingCalendarLink(meeting)));
export const openGuestCalendarLink = (info: GuestMeetingInfo, joinToken: string | null | undefined) =>
  exporting(() => openExternalUrl(buildGuestCalendarLink(info, joinToken)));
