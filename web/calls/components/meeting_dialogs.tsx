// The meetings page's dialogs: join by link, code or id; e-mail guest invites; the AI summary; scheduling.
import { useMemo, useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, toast, toastError } from '@zentrova-one/ui';
import { extractMeetingJoinToken } from '../../app/bridge';
import { isPastTime, PICK_FUTURE_TEXT } from '../../app/create';
import type { MemberOption } from '../../app/members';
import { useAppStore } from '../../app/navigation';
import * as api from '../api';
import { getGuestMeetingInfo } from '../guest_api';
import { resolveJoinInput } from '../lib/join_meeting_input';
import { meetingViewOf } from '../lib/meeting_rules';
import { defaultScheduleTime, guestEmails } from '../lib/meetings_page_rules';
import { useCreateMeeting, useMeetingAvailability, useSendMeetingGuestInvites } from '../queries';

export const MEETING_DIALOG_TEXT = {
  joinTitle: 'Join a meeting',
  joinHelpBefore: 'Paste an invite link, enter a join code (e.g. ',
  joinExample: 'K7M2P4NQ',
  joinHelpAfter: '), or a meeting ID.',
  joinPlaceholder: 'Link, code, or meeting ID',
  cancel: 'Cancel',
  join: 'Join',
  checking: 'Checking…',
  continueAsGuest: 'Continue as guest',
  inviteTitle: 'Email guest invite',
  inviteText: (title: string) =>
    `Guests get an email with a join link and a calendar invite (with reminder), so "${title}" lands on their calendar — no Zentrova account needed.`,
  guestEmails: 'Guest emails',
  emailsPlaceholder: 'alex@example.com, sam@example.org',
  emailsHelp: 'Separate multiple addresses with commas, spaces, or new lines.',
  send: 'Send invites',
  sending: 'Sending…',
  invited: (n: number) => `Guest invite emailed to ${n} ${n === 1 ? 'person' : 'people'}`,
  inviteFailed: 'Could not send guest invites',
  summaryTitle: (title: string) => `${title} — summary`,
  summaryLoading: 'Generating summary…',
  noSummary: 'No summary available.',
  scheduleTitle: 'Schedule meeting',
  title: 'Title',
  titlePlaceholder: 'e.g. Product standup',
  description: 'Description',
  descriptionPlaceholder: "What's this meeting about?",
  when: 'Date & time',
  duration: 'Duration',
  repeats: 'Repeats',
  invite: (n: number) => `Invite people${n ? ` (${n})` : ''}`,
  searchPeople: 'Search people…',
  noPeople: 'No people found',
  busy: 'Busy',
  busyAt: (names: string[]) => `Busy at this time: ${names.join(', ')}`,
  past: PICK_FUTURE_TEXT,
  schedule: 'Schedule',
  scheduling: 'Scheduling…',
  scheduled: 'Meeting scheduled',
  scheduleFailed: 'Could not schedule meeting',
};
const T = MEETING_DIALOG_TEXT;

export const MEETING_DURATION_OPTIONS = [15, 30, 45, 60, 90, 120] as const;
export const REPEAT_OPTIONS = [
  { value: '', label: 'Does not repeat' },
  { value: 'daily', label: 'Daily' },
  { value: 'weekly', label: 'Weekly' },
  { value: 'monthly', label: 'Monthly' },
] as const;

/** Opens a meeting in its view; the call frame takes it from there. */
export function openMeeting(meeting: Pick<api.Meeting, 'id' | 'type'>): void {
  useAppStore.getState().setActiveView(meetingViewOf(meeting), { meetingId: meeting.id });
}

export function JoinMeetingDialog({ open, onClose }: { open: boolean; onClose(): void }) {
  const [text, setText] = useState('');
  const [checking, setChecking] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [guestToken, setGuestToken] = useState<string | null>(null);
  const submit = async () => {
    if (guestToken) {
      useAppStore.getState().setGuestMeetingToken(guestToken);
      onClose();
      return;
    }
    if (!text.trim()) return;
    setChecking(true);
    setError(null);
    const outcome = await resolveJoinInput(text, {
      extractToken: extractMeetingJoinToken,
      guestInfo: getGuestMeetingInfo,
      meeting: api.getMeeting,
      byCode: api.getMeetingByCode,
    });
    setChecking(false);
    if (!outcome) return;
    if (outcome.kind === 'open') {
      openMeeting(outcome.meeting);
      onClose();
    } else {
      setError(outcome.error);
      if (outcome.kind === 'guest-offer') setGuestToken(outcome.token);
    }
  };
  return (
    <Dialog open={open} onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-w-md" data-testid="join-meeting-dialog">
        <DialogHeader>
          <DialogTitle>{T.joinTitle}</DialogTitle>
          <DialogDescription>
            {T.joinHelpBefore}
            <code>{T.joinExample}</code>
            {T.joinHelpAfter}
          </DialogDescription>
        </DialogHeader>
        <Input
          autoFocus
          value={text}
          placeholder={T.joinPlaceholder}
          aria-label={T.joinPlaceholder}
          onChange={(e) => {
            setText(e.target.value);
            setGuestToken(null);
          }}
          onKeyDown={(e) => e.key === 'Enter' && void submit()}
        />
        {error && <p className="text-sm text-error">{error}</p>}
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>
            {T.cancel}
          </Button>
          <Button disabled={checking} onClick={() => void submit()}>
            {checking ? T.checking : guestToken ? T.continueAsGuest : T.join}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

export function GuestInviteDialog({ meeting, onClose }: { meeting: api.Meeting; onClose(): void }) {
  const [text, setText] = useState('');
  const send = useSendMeetingGuestInvites();
  const submit = () => {
    const emails = guestEmails(text);
    if (!emails.length) return;
    send.mutate(
      { id: meeting.id, emails },
      {
        onSuccess: (answer) => {
          toast.success(T.invited(answer.sent));
          setText('');
          onClose();
        },
        onError: (e) => toastError(e, T.inviteFailed),
      },
    );
  };
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>{T.inviteTitle}</DialogTitle>
          <DialogDescription>{T.inviteText(meeting.title)}</DialogDescription>
        </DialogHeader>
        <label className="flex flex-col gap-1 text-sm font-medium">
          {T.guestEmails}
          <textarea className="min-h-20 rounded-md border border-border bg-surface p-2 text-sm" value={text} placeholder={T.emailsPlaceholder} onChange={(e) => setText(e.target.value)} />
        </label>
        <p className="text-xs text-text-secondary">{T.emailsHelp}</p>
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>
            {T.cancel}
          </Button>
          <Button disabled={send.isPending} onClick={submit}>
            {send.isPending ? T.sending : T.send}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

export function MeetingSummaryDialog({ meeting, text, loading, onClose }: { meeting: api.Meeting; text: string; loading: boolean; onClose(): void }) {
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-w-lg" data-testid="meeting-summary">
        <DialogHeader>
          <DialogTitle>{T.summaryTitle(meeting.title)}</DialogTitle>
        </DialogHeader>
        <p className="text-sm whitespace-pre-wrap">{loading ? T.summaryLoading : text.trim() ? text : T.noSummary}</p>
      </DialogContent>
    </Dialog>
  );
}

const localInput = (ms: number) => {
  const d = new Date(ms);
  const p = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}T${p(d.getHours())}:${p(d.getMinutes())}`;
};

/** A person's label: their role name, "owner" read as "super admin" and "_" as spaces. */
export const roleLabel = (role: string) => (/^owner$/i.test(role) ? 'super admin' : role.replace(/_/g, ' '));

export interface ScheduleInitial {
  title?: string;
  description?: string;
  scheduledAt?: string | null;
  durationMinutes?: number;
  recurrence?: api.MeetingRecurrence;
  inviteeIds?: string[];
}

export function ScheduleMeetingForm({ open, onClose, users, selfId, initial = {} }: { open: boolean; onClose(): void; users: readonly MemberOption[]; selfId: string | null; initial?: ScheduleInitial }) {
  const [title, setTitle] = useState(initial.title ?? '');
  const [description, setDescription] = useState(initial.description ?? '');
  const [when, setWhen] = useState(() => localInput(initial.scheduledAt ? Date.parse(initial.scheduledAt) : defaultScheduleTime(Date.now())));
  const [duration, setDuration] = useState(initial.durationMinutes ?? 30);
  const [recurrence, setRecurrence] = useState<api.MeetingRecurrence>(initial.recurrence ?? '');
  const [invitees, setInvitees] = useState<string[]>(initial.inviteeIds ?? []);
  const [search, setSearch] = useState('');
  const create = useCreateMeeting();
  const whenMs = Date.parse(when);
  const valid = !Number.isNaN(whenMs);
  const past = valid && isPastTime(whenMs, Date.now());
  const availability = useMeetingAvailability(
    valid && invitees.length ? { userIds: invitees, from: new Date(whenMs).toISOString(), to: new Date(whenMs + duration * 60_000).toISOString() } : null,
  );
  const busy = useMemo(() => new Set((availability.data?.intervals ?? []).flatMap((i) => i.userIds)), [availability.data]);
  const nameOf = (id: string) => (id === selfId ? 'you' : users.find((u) => u.userId === id)?.name || users.find((u) => u.userId === id)?.email || 'a member');
  const matches = users.filter((u) => `${u.name} ${u.email} ${roleLabel(u.roleName)}`.toLowerCase().includes(search.trim().toLowerCase())).slice(0, 30);
  const submit = () => {
    if (!title.trim() || past || create.isPending) return;
    create.mutate(
      {
        title: title.trim(),
        ...(description.trim() ? { description: description.trim() } : {}),
        scheduledAt: valid ? new Date(whenMs).toISOString() : null,
        durationMinutes: duration,
        recurrence: recurrence || null,
        inviteeIds: invitees,
        call: false,
      },
      {
        onSuccess: () => {
          toast.success(T.scheduled);
          onClose();
        },
        onError: (e) => toastError(e, T.scheduleFailed),
      },
    );
  };
  const field = 'rounded-md border border-border bg-surface px-2 py-1.5 text-sm';
  return (
    <Dialog open={open} onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-w-lg" data-testid="schedule-meeting-dialog">
        <DialogHeader>
          <DialogTitle>{T.scheduleTitle}</DialogTitle>
        </DialogHeader>
        <label className="flex flex-col gap-1 text-sm font-medium">
          {T.title}
          <Input value={title} placeholder={T.titlePlaceholder} onChange={(e) => setTitle(e.target.value)} />
        </label>
        <label className="flex flex-col gap-1 text-sm font-medium">
          {T.description}
          <textarea className={field} value={description} placeholder={T.descriptionPlaceholder} onChange={(e) => setDescription(e.target.value)} />
        </label>
        <div className="grid grid-cols-3 gap-2">
          <label className="flex flex-col gap-1 text-sm font-medium">
            {T.when}
            <input type="datetime-local" className={field} value={when} min={localInput(Date.now())} onChange={(e) => setWhen(e.target.value)} />
          </label>
          <label className="flex flex-col gap-1 text-sm font-medium">
            {T.duration}
            <select className={field} value={duration} onChange={(e) => setDuration(Number(e.target.value))}>
              {MEETING_DURATION_OPTIONS.map((m) => (
                <option key={m} value={m}>{`${m} min`}</option>
              ))}
            </select>
          </label>
          <label className="flex flex-col gap-1 text-sm font-medium">
            {T.repeats}
            <select className={field} value={recurrence} onChange={(e) => setRecurrence(e.target.value as api.MeetingRecurrence)}>
              {REPEAT_OPTIONS.map((o) => (
                <option key={o.value} value={o.value}>
                  {o.label}
                </option>
              ))}
            </select>
          </label>
        </div>
        {past && <p className="text-sm text-error">{T.past}</p>}
        {busy.size > 0 && <p className="text-sm text-warning">{T.busyAt([...busy].map(nameOf))}</p>}
        <div className="flex flex-col gap-1 text-sm">
          <span className="font-medium">{T.invite(invitees.length)}</span>
          <Input value={search} placeholder={T.searchPeople} onChange={(e) => setSearch(e.target.value)} />
          <ul className="max-h-40 overflow-auto">
            {matches.length === 0 && <li className="text-text-secondary">{T.noPeople}</li>}
            {matches.map((u) => (
              <li key={u.userId}>
                <label className="flex items-center gap-2 py-0.5">
                  <input
                    type="checkbox"
                    checked={invitees.includes(u.userId)}
                    onChange={(e) => setInvitees((ids) => (e.target.checked ? [...ids, u.userId] : ids.filter((id) => id !== u.userId)))}
                  />
                  <span>{u.name || u.email || u.userId}</span>
                  <span className="text-xs text-text-secondary">{roleLabel(u.roleName)}</span>
                  {busy.has(u.userId) && <span className="text-xs text-warning">{T.busy}</span>}
                </label>
              </li>
            ))}
          </ul>
        </div>
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>
            {T.cancel}
          </Button>
          <Button disabled={!title.trim() || past || create.isPending} onClick={submit}>
            {create.isPending ? T.scheduling : T.schedule}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
