/**
 * The form the create dialogs share: which fields a layout shows and when it may be sent. A
 * feature's dialog picks a layout and supplies what making the record does.
 */
export type CreateLayout = 'channel' | 'direct' | 'project' | 'meeting';

export interface CreateForm {
  /** The channel's or project's name; the meeting's title. */
  name: string;
  private: boolean;
  memberIds: string[];
  /** A meeting's description. */
  description: string;
  /** A meeting's date and time as the date-time field holds it ("2030-01-31T09:30", local time); empty for none. */
  scheduledAt: string;
}

export const EMPTY_CREATE_FORM: CreateForm = { name: '', private: false, memberIds: [], description: '', scheduledAt: '' };

/** A scheduled time may lie this far in the past (the minute being filled in), no further. */
export const SCHEDULE_GRACE_MS = 60_000;

/** The chosen meeting time in ms, or null when none is chosen or it cannot be read. */
export function scheduledTime(form: Pick<CreateForm, 'scheduledAt'>): number | null {
  if (!form.scheduledAt) return null;
  const at = new Date(form.scheduledAt).getTime();
  return Number.isNaN(at) ? null : at;
}

/** The one "future time" rule of every schedule form: a time more than a minute past is refused with this text. */
export const PICK_FUTURE_TEXT = 'Pick a future date and time.';

/** Whether a time (ms) lies in the past by more than the minute being filled in. */
export const isPastTime = (at: number, now: number) => now - at > SCHEDULE_GRACE_MS;

/** True when a time is chosen and it lies more than a minute in the past. */
export function scheduledInPast(form: Pick<CreateForm, 'scheduledAt'>, now: number): boolean {
  const at = scheduledTime(form);
  return at !== null && isPastTime(at, now);
}

/** "Schedule" needs a title and a time not more than a minute past. */
export function scheduleReady(form: CreateForm, now: number): boolean {
  return form.name.trim().length > 0 && scheduledTime(form) !== null && !scheduledInPast(form, now);
}

/** The date-time field's value for a time: local date, hours and minutes. */
export function dateTimeFieldValue(ms: number): string {
  const d = new Date(ms);
  const two = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}T${two(d.getHours())}:${two(d.getMinutes())}`;
}

export const CHANNEL_NAME_MAX = 80;

/** Whether "Create" may be pressed: a channel or project needs a name, a direct message a member; "Start now" a meeting title. */
export function createReady(kind: CreateLayout, form: CreateForm): boolean {
  if (kind === 'direct') return form.memberIds.length > 0;
  if (kind === 'meeting') return form.name.trim().length > 0;
  const name = form.name.trim();
  return name.length > 0 && name.length <= CHANNEL_NAME_MAX;
}

/** The members sent with a channel: only a private channel takes chosen members. */
export function channelMemberIds(form: CreateForm): string[] {
  return form.private ? [...form.memberIds] : [];
}
