import { useMemo, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { Button, PageHeader, cn } from '@zentrova-one/ui';
import { buildCsv, CSV_TYPE, dateParts, fold, today, weekday } from '@zentrova-one/kit';
import { usePeople } from '../../app/members';
import { saveBlobToDisk } from '../../app/files';
import { useActiveOrganisation } from '../../app/query';
import { useAppStore } from '../../app/navigation';
import { socialApi } from '../api';
import { socialKeys } from '../keys';
import { byDay, calendarRange, dayCell, hourLabel, hourRows, monthDays, moveCursor, placePosts, timeLabel, type CalendarView, type Placed } from '../lib/calendar';
import { deviceZoneName } from '../lib/composer';
import { socialPlatformMeta } from '../lib/format';
import { zoneOffsetName } from '../lib/post_details';
import { postPlatforms, postStatusLabel, socialPostTitle, statusFilterOptions } from '../lib/posts';
import { hasSocialPermission } from '../lib/rights';
import { useSocialAccounts, useSocialCampaigns, useSocialOrganisation, useSocialPermissions } from '../queries';
import { PostDetails } from './post_details';

export const CALENDAR_TEXT = {
  title: 'Content Calendar',
  subtitle: 'Plan, schedule and manage your social media content across all platforms.',
  create: 'Create Post',
  today: 'Today',
  previous: 'Previous',
  next: 'Next',
  views: { week: 'Week', month: 'Month', list: 'List' } as Record<CalendarView, string>,
  allPlatforms: 'All Platforms',
  allStatus: 'All Status',
  allCampaigns: 'All Campaigns',
  allAccounts: 'All Accounts',
  search: 'Search scheduled posts…',
  side: (n: number) => `Scheduled Posts (${n})`,
  empty: 'No posts in this range.',
  export: 'Export',
  more: (n: number) => `+${n} more`,
  teamMember: 'Team member',
};

const WEEKDAYS = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];
const SHORT_DAY = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
const selectClass = 'h-8 rounded-md border border-border bg-surface px-2 text-sm text-text';

/** The organisation's posts on a week grid, a month grid or a list, in the organisation's zone. */
export function SocialCalendar() {
  const permissions = useSocialPermissions();
  const organisation = useSocialOrganisation();
  const zone = organisation.timezone ?? deviceZoneName();
  const active = useActiveOrganisation().id !== null;
  const accountsData = useSocialAccounts().data;
  const accounts = useMemo(() => accountsData ?? [], [accountsData]);
  const campaigns = useSocialCampaigns().data ?? [];
  const [view, setView] = useState<CalendarView>('week');
  const [cursor, setCursor] = useState(() => today(zone));
  const [platform, setPlatform] = useState('');
  const [status, setStatus] = useState('');
  const [campaign, setCampaign] = useState('');
  const [account, setAccount] = useState('');
  const [search, setSearch] = useState('');
  const [open, setOpen] = useState<string | null>(null);
  const range = calendarRange(view, cursor);
  const posts = useQuery({
    queryKey: socialKeys.calendar(range.from, range.to, status, campaign, account),
    queryFn: () => socialApi.calendar(range.from, range.to, { status: status || undefined, campaignId: campaign || undefined, accountId: account || undefined }),
    enabled: active,
  });
  const all = useMemo(() => posts.data ?? [], [posts.data]);
  const people = usePeople(useMemo(() => all.map((p) => p.ownerId), [all]));
  const q = fold(search).trim();
  const shown = useMemo(
    () => all.filter((p) => (!platform || postPlatforms(p).includes(platform)) && (!q || [p.title, p.versions[0]?.caption, p.campaign?.name].some((t) => fold(t).includes(q)))),
    [all, platform, q],
  );
  const placed = useMemo(() => placePosts(shown, zone), [shown, zone]);
  const dayMap = useMemo(() => byDay(placed), [placed]);
  const providers = useMemo(() => [...new Set([...accounts.map((a) => a.provider), ...all.flatMap(postPlatforms)])].sort(), [accounts, all]);
  const todayDate = today(zone);
  const owner = (id: string | null | undefined) => (id ? people.name(id) || CALENDAR_TEXT.teamMember : '—');

  const exportCsv = () => {
    const csv = buildCsv(
      ['Title', 'Platforms', 'Scheduled At', 'Campaign', 'Status', 'Created By'],
      placed.map(({ post, date, hour, minute }) => [
        socialPostTitle(post), postPlatforms(post).join(' '), `${date} ${String(hour).padStart(2, '0')}:${String(minute).padStart(2, '0')}`, post.campaign?.name ?? '', post.status.replace(/_/g, ' '), owner(post.ownerId),
      ]),
    );
    void saveBlobToDisk(new Blob([csv], { type: CSV_TYPE }), `scheduled-posts-${todayDate}.csv`);
  };

  const chip = (p: Placed, withTime: boolean) => (
    <button
      key={p.post.id}
      type="button"
      onClick={() => setOpen(p.post.id)}
      className="flex w-full flex-col rounded border-l-4 bg-surface px-1.5 py-0.5 text-left text-xs hover:bg-border/40"
      style={{ borderLeftColor: socialPlatformMeta(postPlatforms(p.post)[0] ?? '').color }}
    >
      <span className="truncate text-text-secondary">{postPlatforms(p.post).slice(0, withTime ? 2 : 1).map((x) => socialPlatformMeta(x).label).join(' · ')}</span>
      <span className="truncate font-medium">{socialPostTitle(p.post)}</span>
      {withTime && <span className="text-text-secondary">{timeLabel(p.hour, p.minute)}{p.post.status !== 'scheduled' ? ` · ${postStatusLabel(p.post.status)}` : ''}</span>}
    </button>
  );

  const weekGrid = () => {
    const days = Array.from({ length: 7 }, (_, i) => monthDays(range.start)[i]!);
    const weekPlaced = placed.filter((p) => days.includes(p.date));
    return (
      <table className="w-full table-fixed border-collapse text-xs" aria-label={range.label}>
        <thead>
          <tr>
            <th className="w-16 border border-border p-1 text-text-secondary">{zoneOffsetName(zone)}</th>
            {days.map((d) => (
              <th key={d} aria-current={d === todayDate ? 'date' : undefined} className={cn('border border-border p-1', d === todayDate && 'bg-primary/10 text-primary')}>
                {SHORT_DAY[weekday(d)]} {dateParts(d)!.day}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {hourRows(weekPlaced).map((h) => (
            <tr key={h}>
              <th scope="row" className="border border-border p-1 text-right font-normal text-text-secondary">{hourLabel(h)}</th>
              {days.map((d) => (
                <td key={d} className="h-10 border border-border p-0.5 align-top">
                  <div className="flex flex-col gap-0.5">{(dayMap.get(d) ?? []).filter((p) => p.hour === h).map((p) => chip(p, true))}</div>
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    );
  };

  const monthGrid = () => {
    const month = dateParts(cursor)!.month;
    return (
      <div role="grid" aria-label={range.label} className="grid grid-cols-7 gap-px overflow-hidden rounded-lg border border-border bg-border text-xs">
        {WEEKDAYS.map((d) => <div key={d} role="columnheader" className="bg-surface px-2 py-1 text-center font-medium text-text-secondary">{d}</div>)}
        {monthDays(range.start).map((d) => {
          const cell = dayCell(dayMap.get(d) ?? []);
          return (
            <div key={d} role="gridcell" aria-label={d} aria-current={d === todayDate ? 'date' : undefined} className={cn('flex min-h-24 flex-col gap-0.5 bg-surface-elevated p-1', dateParts(d)!.month !== month && 'opacity-50')}>
              <span className={cn('self-end', d === todayDate && 'rounded-full bg-primary px-1.5 text-white')}>{dateParts(d)!.day}</span>
              {cell.items.map((p) => chip(p, false))}
              {cell.more > 0 && <span className="text-text-secondary">{CALENDAR_TEXT.more(cell.more)}</span>}
            </div>
          );
        })}
      </div>
    );
  };

  const list = (
    <section aria-label={CALENDAR_TEXT.side(placed.length)} className="flex min-w-0 flex-col gap-2">
      <h2 className="text-sm font-semibold">{CALENDAR_TEXT.side(placed.length)}</h2>
      {placed.length === 0 ? <p className="text-sm text-text-secondary">{CALENDAR_TEXT.empty}</p> : (
        <table className="w-full text-left text-sm">
          <thead className="text-xs text-text-secondary">
            <tr><th>#</th><th>Content</th><th>Platform</th><th>Date &amp; Time</th><th>Campaign</th><th>Status</th><th>Created By</th></tr>
          </thead>
          <tbody>
            {placed.map((p, i) => (
              <tr key={p.post.id} className="cursor-pointer border-t border-border hover:bg-border/30" onClick={() => setOpen(p.post.id)}>
                <td>{i + 1}</td>
                <td className="max-w-48 truncate">{socialPostTitle(p.post)}</td>
                <td>{postPlatforms(p.post).map((x) => socialPlatformMeta(x).label).join(', ') || '—'}</td>
                <td>{`${p.date} ${timeLabel(p.hour, p.minute)}`}</td>
                <td>{p.post.campaign?.name ?? '—'}</td>
                <td>{postStatusLabel(p.post.status)}</td>
                <td>{owner(p.post.ownerId)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );

  return (
    <div className="flex flex-col gap-3">
      <PageHeader title={<div><h1 className="text-xl font-semibold">{CALENDAR_TEXT.title}</h1><p className="text-sm text-text-secondary">{CALENDAR_TEXT.subtitle}</p></div>}>
        <Button variant="secondary" onClick={exportCsv} disabled={placed.length === 0}>{CALENDAR_TEXT.export}</Button>
        {hasSocialPermission(permissions, 'social.post.create') && <Button onClick={() => useAppStore.getState().setSocialTab('compose')}>{CALENDAR_TEXT.create}</Button>}
      </PageHeader>
      <div className="flex flex-wrap items-center gap-2">
        <Button variant="secondary" size="sm" onClick={() => setCursor(todayDate)}>{CALENDAR_TEXT.today}</Button>
        <Button variant="ghost" size="icon" aria-label={CALENDAR_TEXT.previous} onClick={() => setCursor((c) => moveCursor(view, c, -1))}><ChevronLeft aria-hidden /></Button>
        <Button variant="ghost" size="icon" aria-label={CALENDAR_TEXT.next} onClick={() => setCursor((c) => moveCursor(view, c, 1))}><ChevronRight aria-hidden /></Button>
        <span className="text-sm font-medium" data-testid="calendar-label">{range.label}</span>
        <div role="tablist" className="ml-auto flex gap-1">
          {(['week', 'month', 'list'] as const).map((v) => (
            <button key={v} role="tab" type="button" aria-selected={view === v} onClick={() => setView(v)} className={cn('rounded-md px-2 py-1 text-sm', view === v ? 'bg-primary text-white' : 'text-text-secondary')}>
              {CALENDAR_TEXT.views[v]}
            </button>
          ))}
        </div>
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <button type="button" aria-pressed={platform === ''} onClick={() => setPlatform('')} className={cn('rounded-full border px-2 py-0.5 text-xs', platform === '' ? 'border-primary text-primary' : 'border-border')}>{CALENDAR_TEXT.allPlatforms}</button>
        {providers.map((p) => (
          <button key={p} type="button" aria-pressed={platform === p} onClick={() => setPlatform((c) => (c === p ? '' : p))} className={cn('rounded-full border px-2 py-0.5 text-xs', platform === p ? 'border-primary text-primary' : 'border-border')}>
            {socialPlatformMeta(p).label}
          </button>
        ))}
        <select aria-label={CALENDAR_TEXT.allStatus} value={status} onChange={(e) => setStatus(e.target.value)} className={selectClass}>
          <option value="">{CALENDAR_TEXT.allStatus}</option>
          {statusFilterOptions(false).map((o) => <option key={o.value} value={o.value}>{o.label}</option>)}
        </select>
        <select aria-label={CALENDAR_TEXT.allCampaigns} value={campaign} onChange={(e) => setCampaign(e.target.value)} className={selectClass}>
          <option value="">{CALENDAR_TEXT.allCampaigns}</option>
          {campaigns.map((c) => <option key={c.id} value={c.id}>{c.name}</option>)}
        </select>
        <select aria-label={CALENDAR_TEXT.allAccounts} value={account} onChange={(e) => setAccount(e.target.value)} className={selectClass}>
          <option value="">{CALENDAR_TEXT.allAccounts}</option>
          {accounts.map((a) => <option key={a.id} value={a.id}>{`${a.provider} · ${a.displayName}`}</option>)}
        </select>
        <input aria-label={CALENDAR_TEXT.search} placeholder={CALENDAR_TEXT.search} value={search} onChange={(e) => setSearch(e.target.value)} className={`${selectClass} w-52`} />
      </div>
      {posts.isError ? <p className="text-sm text-error">{posts.error.message || 'Something went wrong'}</p> : posts.isPending ? <p className="text-sm text-text-secondary">Loading…</p> : (
        <div className="flex flex-col gap-4 2xl:flex-row">
          <div className="min-w-0 flex-1 overflow-x-auto">{view === 'week' ? weekGrid() : view === 'month' ? monthGrid() : list}</div>
          {view !== 'list' && <div className="2xl:w-96">{list}</div>}
          {open && <PostDetails postId={open} onClose={() => setOpen(null)} />}
        </div>
      )}
    </div>
  );
}
