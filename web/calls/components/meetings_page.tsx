// The meetings page: live, upcoming and past meetings by day, a month calendar, and the ways into a meeting.
import { useMemo, useRef, useState } from 'react';
import { CalendarPlus, ChevronLeft, ChevronRight, Film, LogIn, MoreHorizontal, Video } from 'lucide-react';
import {
  Badge,
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  EmptyState,
  toast,
  toastError,
} from '@zentrova-one/ui';
import { useMemberDirectory, usePeople } from '../../app/members';
import { copyToClipboard } from '../../app/bridge';
import { useHasPermission } from '../../app/permissions';
import { useMe } from '../../app/query';
import * as api from '../api';
import { isVoiceRoom } from '../lib/meeting_rules';
import {
  calendarEntries,
  countdown,
  dayKey,
  dayLabel,
  endEstimate,
  guestCount,
  meetingLists,
  memberIds,
  monthCells,
  monthOf,
  startTime,
  stripeColour,
  SUMMARY_PROMPT,
  summarySource,
  transcriptText,
  type CalendarEntry,
  type DayGroup,
} from '../lib/meetings_page_rules';
import { useCalendarEvents, useCreateMeeting, useDeleteEndedMeetings, useEndMeeting, useMeetings } from '../queries';
import { AddToCalendarDialog } from './add_to_calendar_dialog';
import { GuestInviteDialog, JoinMeetingDialog, MeetingSummaryDialog, openMeeting, ScheduleMeetingForm } from './meeting_dialogs';
import { MeetingRecordingsList } from './meeting_recordings_list';

export const MEETINGS_PAGE_TEXT = {
  title: 'Meetings',
  subtitle: 'Connect. Collaborate. Move forward.',
  instant: 'Start Instant Meeting',
  instantHint: 'Start a meeting now',
  schedule: 'Schedule Meeting',
  scheduleHint: 'Plan for later',
  join: 'Join Meeting',
  joinHint: 'Link, code, or meeting ID',
  recordings: 'View Recordings',
  recordingsHint: 'Access past recordings',
  tabs: { upcoming: 'Upcoming', past: 'Past Meetings', recordings: 'Recordings' },
  count: (n: number) => `${n} ${n === 1 ? 'meeting' : 'meetings'}`,
  noUpcoming: 'No upcoming meetings',
  noPast: 'No past meetings',
  emptyHint: 'Schedule a meeting or start one instantly to see it here.',
  nextWeek: 'Upcoming in next 7 days',
  viewAll: 'View all',
  nothing: 'Nothing scheduled',
  voiceRoom: 'Voice room',
  openEnded: 'Open ended',
  meeting: 'Meeting',
  live: 'Live',
  recording: 'Recording',
  code: (c: string) => ` · Code ${c}`,
  expires: (d: string) => `· expires ${d}`,
  start: 'Start',
  options: 'Meeting options',
  copyLink: 'Copy guest link',
  copyCode: 'Copy join code',
  addToCalendar: 'Add to calendar',
  emailInvite: 'Email guest invite',
  summary: 'AI summary',
  end: 'End meeting',
  linkCopied: 'Guest link copied',
  linkFailed: "Couldn't get the meeting link",
  codeCopied: 'Join code copied',
  codeFailed: "Couldn't copy the join code",
  startFailed: "Couldn't start the meeting",
  summaryFailed: "Couldn't generate a summary",
  noTranscript: 'This meeting has no transcript to summarize.',
  clear: 'Clear ended meetings',
  clearing: 'Clearing…',
  filtered: 'Filtered by day',
  loadFailed: "Couldn't load meetings",
  loadFailedText: 'Something went wrong fetching your meetings. Check your connection and try again.',
  retry: 'Retry',
  previous: 'Previous month',
  next: 'Next month',
  today: 'Today',
  more: (n: number) => `+${n} more`,
  weekdays: ['Su', 'Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa'],
};
const T = MEETINGS_PAGE_TEXT;

type Tab = 'upcoming' | 'past' | 'recordings';

const time = (ms: number) => new Date(ms).toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });
const STRIPE_CLASS: Record<string, string> = {
  success: 'bg-success',
  offline: 'bg-text-muted',
  violet: 'bg-violet-500',
  emerald: 'bg-emerald-500',
  orange: 'bg-orange-500',
  pink: 'bg-pink-500',
  blue: 'bg-blue-500',
  cyan: 'bg-cyan-500',
};

export interface MeetingCardActions {
  canConduct: boolean;
  selfId: string | null;
  shareLink?: api.MeetingShareLink;
  nameOf(id: string): string;
  copyLink(m: api.Meeting): void;
  addToCalendar(m: api.Meeting): void;
  emailInvite(m: api.Meeting): void;
  summarise(m: api.Meeting): void;
  end(m: api.Meeting): void;
  ending: boolean;
  now: number;
}

export function MeetingCard({ meeting: m, actions: a }: { meeting: api.Meeting; actions: MeetingCardActions }) {
  const start = startTime(m);
  const end = endEstimate(m);
  const members = memberIds(m);
  const guests = guestCount(m);
  const left = countdown(m, a.now);
  const isHost = !!a.selfId && m.createdBy === a.selfId;
  const main = m.status === 'started' ? 'Join' : isHost ? T.start : 'Join';
  const second = `${m.description || (isVoiceRoom(m) ? T.voiceRoom : T.meeting)}${m.joinCode ? T.code(m.joinCode) : ''}`;
  return (
    <article className="flex overflow-hidden rounded-xl border border-border bg-surface-elevated" data-testid={`meeting-card-${m.id}`}>
      <div className={`w-1.5 shrink-0 ${STRIPE_CLASS[stripeColour(m)]}`} />
      <div className="flex w-28 shrink-0 flex-col justify-center px-3 text-sm">
        <span className="font-medium">{start !== null ? time(start) : ''}</span>
        <span className="text-xs text-text-secondary">{end !== null ? `– ${time(end)}` : isVoiceRoom(m) ? T.voiceRoom : T.openEnded}</span>
      </div>
      <div className="flex min-w-0 flex-1 flex-col gap-1 py-3">
        <div className="flex flex-wrap items-center gap-2">
          <h3 className="truncate font-medium">{m.title}</h3>
          {m.status === 'started' && <Badge variant="success">{T.live}</Badge>}
          {left && <Badge>{left}</Badge>}
          {m.recurrence && <Badge>{m.recurrence.charAt(0).toUpperCase() + m.recurrence.slice(1)}</Badge>}
          {m.isRecording && <Badge variant="error">{T.recording}</Badge>}
        </div>
        <p className="truncate text-xs text-text-secondary">{second}</p>
        {a.shareLink && (
          <p className="truncate text-xs text-text-secondary">
            {a.shareLink.url} {T.expires(new Date(a.shareLink.expiresAt).toLocaleDateString(undefined, { day: 'numeric', month: 'short' }))}
          </p>
        )}
        <div className="flex items-center gap-1">
          {members.slice(0, 5).map((id) => (
            <span key={id} title={a.nameOf(id)} className="flex size-6 items-center justify-center rounded-full bg-primary/20 text-xs font-medium">
              {a.nameOf(id).charAt(0).toUpperCase()}
            </span>
          ))}
          {guests > 0 && <span className="text-xs text-text-secondary">{`+${guests}`}</span>}
        </div>
      </div>
      <div className="flex items-center gap-1 px-3">
        {m.status !== 'ended' && (
          <Button size="sm" onClick={() => openMeeting(m)}>
            {main}
          </Button>
        )}
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button size="sm" variant="ghost" aria-label={T.options}>
              <MoreHorizontal aria-hidden />
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent>
            <DropdownMenuItem onSelect={() => a.copyLink(m)}>{T.copyLink}</DropdownMenuItem>
            {m.joinCode && (
              <DropdownMenuItem
                onSelect={() =>
                  void copyToClipboard(m.joinCode!).then(
                    () => toast.success(T.codeCopied),
                    () => toast.error(T.codeFailed),
                  )
                }
              >
                {T.copyCode}
              </DropdownMenuItem>
            )}
            <DropdownMenuItem onSelect={() => a.addToCalendar(m)}>{T.addToCalendar}</DropdownMenuItem>
            <DropdownMenuItem onSelect={() => a.emailInvite(m)}>{T.emailInvite}</DropdownMenuItem>
            {m.status === 'ended' && <DropdownMenuItem onSelect={() => a.summarise(m)}>{T.summary}</DropdownMenuItem>}
            {m.status === 'started' && (isHost || a.canConduct) && (
              <DropdownMenuItem disabled={a.ending} onSelect={() => a.end(m)}>
                {T.end}
              </DropdownMenuItem>
            )}
          </DropdownMenuContent>
        </DropdownMenu>
      </div>
    </article>
  );
}

export function MeetingCalendar({ events, selected, onSelect, now = Date.now() }: { events: Map<string, CalendarEntry[]>; selected: string | null; onSelect(key: string | null): void; now?: number }) {
  const [month, setMonth] = useState(() => monthOf(now));
  const step = (by: number) => setMonth(({ year, month: m }) => ({ year: year + Math.floor((m + by) / 12), month: (((m + by) % 12) + 12) % 12 }));
  const todayKey = dayKey(now);
  return (
    <section className="rounded-xl border border-border bg-surface-elevated p-3 text-sm" data-testid="meeting-calendar">
      <header className="mb-2 flex items-center gap-1">
        <span className="flex-1 font-medium">{new Date(Date.UTC(month.year, month.month, 15)).toLocaleDateString(undefined, { month: 'long', year: 'numeric', timeZone: 'UTC' })}</span>
        <Button size="sm" variant="ghost" aria-label={T.previous} onClick={() => step(-1)}>
          <ChevronLeft aria-hidden />
        </Button>
        <Button
          size="sm"
          variant="ghost"
          onClick={() => {
            setMonth(monthOf(now));
            onSelect(null);
          }}
        >
          {T.today}
        </Button>
        <Button size="sm" variant="ghost" aria-label={T.next} onClick={() => step(1)}>
          <ChevronRight aria-hidden />
        </Button>
      </header>
      <div className="grid grid-cols-7 gap-0.5 text-center">
        {T.weekdays.map((d) => (
          <span key={d} className="text-xs text-text-secondary">
            {d}
          </span>
        ))}
        {monthCells(month.year, month.month).map((cell) => {
          const entries = cell.inMonth ? (events.get(cell.key) ?? []) : [];
          const hover = entries.length
            ? [
                new Date(`${cell.key}T12:00:00Z`).toLocaleDateString(undefined, { weekday: 'short', day: 'numeric', month: 'short', timeZone: 'UTC' }),
                ...entries.slice(0, 4).map((e) => `${time(e.time)} ${e.title}`),
                ...(entries.length > 4 ? [T.more(entries.length - 4)] : []),
              ].join('\n')
            : undefined;
          return (
            <button
              key={cell.key + String(cell.inMonth)}
              type="button"
              disabled={!cell.inMonth}
              title={hover}
              data-testid={cell.inMonth ? `calendar-day-${cell.key}` : undefined}
              aria-pressed={selected === cell.key}
              onClick={() => onSelect(selected === cell.key ? null : cell.key)}
              className={[
                'rounded-md py-1',
                cell.inMonth ? '' : 'text-text-muted',
                entries.length ? 'bg-primary/15 font-medium' : '',
                selected === cell.key ? 'bg-primary text-white' : '',
                cell.key === todayKey && cell.inMonth ? 'ring-1 ring-primary' : '',
              ].join(' ')}
            >
              {cell.day}
            </button>
          );
        })}
      </div>
    </section>
  );
}

function Groups({ groups, now, actions }: { groups: DayGroup[]; now: number; actions: MeetingCardActions }) {
  return (
    <>
      {groups.map((g) => {
        const label = dayLabel(g.at, now);
        return (
          <section key={g.key} className="flex flex-col gap-2">
            <h2 className="text-sm font-medium">
              {label.label} <span className="text-text-secondary">{label.detail}</span>{' '}
              <span className="text-xs text-text-secondary">{T.count(g.meetings.length)}</span>
            </h2>
            {g.meetings.map((m) => (
              <MeetingCard key={m.id} meeting={m} actions={actions} />
            ))}
          </section>
        );
      })}
    </>
  );
}

/** The page of view `meeting` (and of `voice` while a call runs in the call frame). */
export function MeetingsPage() {
  const meetings = useMeetings();
  const events = useCalendarEvents();
  const me = useMe().data ?? null;
  const directory = useMemberDirectory();
  const canCreate = useHasPermission('collaboration.meeting.create');
  const canConduct = useHasPermission('collaboration.meeting.conduct');
  const canDelete = useHasPermission('collaboration.meeting.delete');
  const createMeeting = useCreateMeeting();
  const endMeeting = useEndMeeting();
  const clearEnded = useDeleteEndedMeetings();
  const [tab, setTab] = useState<Tab>('upcoming');
  const [day, setDay] = useState<string | null>(null);
  const [scheduling, setScheduling] = useState(false);
  const [joining, setJoining] = useState(false);
  const [calendarFor, setCalendarFor] = useState<api.Meeting | null>(null);
  const [inviteFor, setInviteFor] = useState<api.Meeting | null>(null);
  const [summary, setSummary] = useState<{ meeting: api.Meeting; text: string; loading: boolean } | null>(null);
  const [links, setLinks] = useState<Record<string, api.MeetingShareLink>>({});
  const fetching = useRef(new Set<string>());
  const now = Date.now();
  const lists = useMemo(() => meetingLists(meetings.data ?? [], now, day), [meetings.data, now, day]);
  const entries = useMemo(() => calendarEntries(events.data ?? [], lists.listed), [events.data, lists.listed]);
  const people = usePeople(useMemo(() => [...new Set(lists.listed.flatMap(memberIds))], [lists.listed]));

  const copyLink = async (m: api.Meeting) => {
    let link = links[m.id];
    if (!link) {
      if (fetching.current.has(m.id)) return;
      fetching.current.add(m.id);
      try {
        link = await api.getMeetingShareLink(m.id);
        setLinks((all) => ({ ...all, [m.id]: link! }));
      } catch (e) {
        fetching.current.delete(m.id);
        toastError(e, T.linkFailed);
        return;
      }
    }
    await copyToClipboard(link.url).catch(() => undefined);
    toast.success(T.linkCopied);
  };
  const summarise = async (m: api.Meeting) => {
    setSummary({ meeting: m, text: '', loading: true });
    try {
      const { items } = await api.getMeetingTranscript(m.id);
      const lines = transcriptText(items, (id) => (people.name(id) === 'Member' ? null : people.name(id)));
      if (!lines.trim()) {
        setSummary({ meeting: m, text: T.noTranscript, loading: false });
        return;
      }
      const answer = await api.summarize(SUMMARY_PROMPT, summarySource(m.title, lines));
      setSummary({ meeting: m, text: answer.result, loading: false });
    } catch (e) {
      setSummary(null);
      toastError(e, T.summaryFailed);
    }
  };
  const actions: MeetingCardActions = {
    canConduct,
    selfId: me?.id ?? null,
    nameOf: people.name,
    copyLink: (m) => void copyLink(m),
    addToCalendar: setCalendarFor,
    emailInvite: setInviteFor,
    summarise: (m) => void summarise(m),
    end: (m) => endMeeting.mutate(m.id),
    ending: endMeeting.isPending,
    now,
  };
  const startInstant = () =>
    createMeeting.mutate(
      { title: me?.firstName ? `${me.firstName}'s meeting` : 'Instant meeting', inviteeIds: [], call: false },
      { onSuccess: openMeeting, onError: (e) => toastError(e, T.startFailed) },
    );
  const tile = (label: string, hint: string, icon: React.ReactNode, onClick: () => void, disabled = false) => (
    <button type="button" disabled={disabled} onClick={onClick} className="flex items-center gap-3 rounded-xl border border-border bg-surface-elevated p-3 text-left disabled:opacity-50">
      {icon}
      <span className="flex flex-col">
        <span className="font-medium">{label}</span>
        <span className="text-xs text-text-secondary">{hint}</span>
      </span>
    </button>
  );

  if (meetings.isError && !meetings.data) {
    return (
      <div role="alert" className="flex h-full flex-col items-center justify-center gap-2 p-6 text-center">
        <h2 className="font-semibold">{T.loadFailed}</h2>
        <p className="text-sm text-text-secondary">{T.loadFailedText}</p>
        <Button variant="secondary" onClick={() => void meetings.refetch()}>
          {T.retry}
        </Button>
      </div>
    );
  }
  const groups = tab === 'upcoming' ? lists.upcoming : lists.past;
  return (
    <div className="flex h-full gap-4 overflow-auto p-6" data-testid="meetings-page">
      <div className="flex min-w-0 flex-1 flex-col gap-4">
        <header>
          <h1 className="text-2xl font-semibold">{T.title}</h1>
          <p className="text-sm text-text-secondary">{T.subtitle}</p>
        </header>
        <div className="grid grid-cols-2 gap-3 xl:grid-cols-4">
          {tile(T.instant, T.instantHint, <Video aria-hidden />, startInstant, !canCreate || createMeeting.isPending)}
          {tile(T.schedule, T.scheduleHint, <CalendarPlus aria-hidden />, () => setScheduling(true), !canCreate)}
          {tile(T.join, T.joinHint, <LogIn aria-hidden />, () => setJoining(true))}
          {tile(T.recordings, T.recordingsHint, <Film aria-hidden />, () => setTab('recordings'))}
        </div>
        <div role="tablist" className="flex items-center gap-2 border-b border-border">
          {(Object.keys(T.tabs) as Tab[]).map((t) => (
            <button key={t} role="tab" type="button" aria-selected={tab === t} onClick={() => setTab(t)} className={`px-3 py-2 text-sm ${tab === t ? 'border-b-2 border-primary font-medium' : 'text-text-secondary'}`}>
              {T.tabs[t]}
            </button>
          ))}
          <span className="flex-1" />
          {tab === 'upcoming' && day && (
            <Button size="sm" variant="secondary" onClick={() => setDay(null)}>
              {T.filtered} ✕
            </Button>
          )}
          {tab === 'past' && canDelete && lists.past.length > 0 && (
            <Button size="sm" variant="secondary" disabled={clearEnded.isPending} onClick={() => clearEnded.mutate(undefined)}>
              {clearEnded.isPending ? T.clearing : T.clear}
            </Button>
          )}
        </div>
        {tab === 'recordings' ? (
          <MeetingRecordingsList meetings={lists.listed} />
        ) : groups.length === 0 ? (
          <EmptyState title={tab === 'upcoming' ? T.noUpcoming : T.noPast} description={T.emptyHint} />
        ) : (
          <Groups groups={groups} now={now} actions={actions} />
        )}
      </div>
      <aside className="hidden w-72 shrink-0 flex-col gap-4 lg:flex">
        <MeetingCalendar events={entries} selected={day} onSelect={setDay} now={now} />
        <section className="rounded-xl border border-border bg-surface-elevated p-3 text-sm">
          <header className="mb-2 flex items-center">
            <span className="flex-1 font-medium">{T.nextWeek}</span>
            <button type="button" className="text-xs text-primary" onClick={() => setTab('upcoming')}>
              {T.viewAll}
            </button>
          </header>
          {lists.nextWeek.length === 0 && <p className="text-text-secondary">{T.nothing}</p>}
          {lists.nextWeek.map((m) => {
            const s = startTime(m) ?? 0;
            return (
              <div key={m.id} className="flex items-center gap-2 py-1">
                <span className="flex min-w-0 flex-1 flex-col">
                  <span className="truncate">{m.title}</span>
                  <span className="text-xs text-text-secondary">
                    {memberIds(m).length} · {new Date(s).toLocaleDateString(undefined, { day: 'numeric', month: 'short' })} · {time(s)}
                  </span>
                </span>
                <Button size="sm" variant="secondary" onClick={() => openMeeting(m)}>
                  Join
                </Button>
              </div>
            );
          })}
        </section>
      </aside>
      {scheduling && <ScheduleMeetingForm open onClose={() => setScheduling(false)} users={directory.options} selfId={me?.id ?? null} />}
      <JoinMeetingDialog open={joining} onClose={() => setJoining(false)} />
      {calendarFor && <AddToCalendarDialog meeting={calendarFor} endsAt={endEstimate(calendarFor) !== null ? new Date(endEstimate(calendarFor)!) : null} onClose={() => setCalendarFor(null)} />}
      {inviteFor && <GuestInviteDialog meeting={inviteFor} onClose={() => setInviteFor(null)} />}
      {summary && <MeetingSummaryDialog meeting={summary.meeting} text={summary.text} loading={summary.loading} onClose={() => setSummary(null)} />}
    </div>
  );
}
