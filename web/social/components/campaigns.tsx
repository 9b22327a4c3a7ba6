/** Campaigns: filters, counters, the grid, list and timeline views, a campaign's details, creating and ending one. */
import { useMemo, useState, type FormEvent } from 'react';
import { useQuery } from '@tanstack/react-query';
import { Button, Dialog, DialogContent, DialogHeader, DialogTitle, PageHeader, cn, toast } from '@zentrova-one/ui';
import { useAppStore } from '../../app/navigation';
import { usePeople } from '../../app/members';
import { useActiveOrganisation } from '../../app/query';
import { socialApi } from '../api';
import { socialKeys } from '../keys';
import { campaignProgress, campaignTimeline, dayMonth, dayMonthYear, daysLeft, shownStatus, type ShownStatus } from '../lib/campaigns';
import { formatCompactNumber, socialPlatformMeta } from '../lib/format';
import { hasSocialPermission } from '../lib/rights';
import { useSocialMutation, useSocialPermissions } from '../queries';
import type { SocialCampaign } from '../types';

export const CAMPAIGNS_TEXT = {
  title: 'Campaigns',
  subtitle: 'Plan, execute and track your social media campaigns across all channels.',
  create: 'Create Campaign',
  search: 'Search campaigns…',
  statuses: 'All Status',
  clear: 'Clear',
  counters: { total: 'Total Campaigns', active: 'Active', upcoming: 'Upcoming', completed: 'Completed', posts: 'Total Posts' },
  view: 'View:',
  views: { grid: 'Grid', list: 'List', timeline: 'Timeline' },
  allPlatforms: 'All platforms',
  empty: 'No campaigns yet — create your first campaign to group and track posts.',
  posts: (n: number) => `${n} posts`,
  daysLeft: (n: number) => ` (${n} days left)`,
  platforms: 'Platforms',
  all: 'All',
  owner: 'Owner',
  team: 'Team',
  goal: 'Goal',
  audience: 'Target Audience',
  status: 'Status',
  completedPct: (p: number) => `${p}% completed`,
  performance: 'Campaign Performance',
  reach: 'Reach',
  engagement: 'Engagement',
  clicks: 'Clicks',
  quickActions: 'Quick Actions',
  createPost: 'Create Post',
  viewCalendar: 'View Calendar',
  end: 'End Campaign',
  form: {
    name: 'Campaign name *', description: 'Description', start: 'Start date', end: 'End date', audience: 'Target audience', platforms: 'Platforms',
  },
  created: 'Campaign created',
};

const STATUS_FILTERS: Array<[ShownStatus, string]> = [['active', 'Active'], ['upcoming', 'Upcoming'], ['paused', 'Paused'], ['completed', 'Completed']];
const FORM_PLATFORMS = ['linkedin', 'instagram', 'facebook', 'x', 'youtube'];
const inputClass = 'h-8 rounded-md border border-border bg-surface px-2 text-sm text-text';
const STATUS_CLASS: Record<ShownStatus, string> = {
  active: 'bg-success/15 text-success', upcoming: 'bg-primary/10 text-primary', paused: 'bg-warning/15 text-warning', completed: 'bg-border text-text-secondary',
};

const period = (c: SocialCampaign) => `${dayMonthYear(c.startDate)} – ${dayMonthYear(c.endDate)}`;

function StatusPill({ status }: { status: ShownStatus }) {
  return (
    <span className={cn('inline-flex items-center gap-1 rounded-full px-2 py-0.5 text-xs font-medium', STATUS_CLASS[status])}>
      {status === 'active' && <span aria-hidden className="size-1.5 animate-pulse rounded-full bg-success" />}
      {status}
    </span>
  );
}

function ProgressBar({ value }: { value: number }) {
  return <div className="h-1.5 w-full rounded-full bg-border" role="progressbar" aria-valuenow={value} aria-valuemin={0} aria-valuemax={100}><div className="h-full rounded-full bg-primary" style={{ width: `${value}%` }} /></div>;
}

function PlatformDots({ platforms, max }: { platforms: readonly string[]; max: number }) {
  return (
    <span className="flex gap-1">
      {platforms.slice(0, max).map((p) => (
        <span key={p} title={socialPlatformMeta(p).label} className="flex size-5 items-center justify-center rounded text-[10px] font-semibold text-white" style={{ backgroundColor: socialPlatformMeta(p).color }}>
          {socialPlatformMeta(p).label.charAt(0)}
        </span>
      ))}
    </span>
  );
}

function TimelineView({ campaigns, now, onChoose }: { campaigns: SocialCampaign[]; now: number; onChoose: (id: string) => void }) {
  const t = campaignTimeline(campaigns, now);
  return (
    <div className="rounded-lg border border-border p-3">
      <div className="mb-2 grid gap-2 text-xs text-text-secondary" style={{ gridTemplateColumns: `repeat(${t.columns.length}, minmax(0, 1fr))` }}>
        {t.columns.map((c) => <span key={c.start} className="border-l border-border pl-1">{`${dayMonth(c.start)} – ${dayMonth(c.end)}`}</span>)}
      </div>
      <div className="flex flex-col gap-1.5">
        {campaigns.map((c, i) => {
          const bar = t.bars[i]!;
          return (
            <div key={c.id} className="relative h-7">
              <button
                type="button" onClick={() => onChoose(c.id)}
                className="absolute top-0 h-7 truncate rounded px-2 text-left text-xs text-white"
                style={{ left: `${bar.left}%`, width: `${bar.width}%`, backgroundColor: bar.colour }}
              >
                {c.name} <span className="opacity-80">{`${dayMonth(bar.start)} – ${dayMonth(bar.end)}`}</span>
              </button>
            </div>
          );
        })}
      </div>
      <ul className="mt-2 flex flex-wrap gap-3 text-xs">
        {campaigns.map((c) => <li key={c.id} className={cn(shownStatus(c, now) === 'completed' && 'text-text-secondary line-through')}>{c.name}</li>)}
      </ul>
    </div>
  );
}

function CampaignDetails({ campaign, now, manager }: { campaign: SocialCampaign; now: number; manager: boolean }) {
  const active = useActiveOrganisation().id !== null;
  const perf = useQuery({ queryKey: socialKeys.campaignPerf(campaign.id), queryFn: () => socialApi.campaignPerformance(campaign.id), enabled: active });
  const team = [campaign.managerId, ...campaign.contributorIds].filter((id): id is string => !!id);
  const people = usePeople(team);
  const end = useSocialMutation(() => socialApi.updateCampaign(campaign.id, { status: 'completed' }));
  const status = shownStatus(campaign, now);
  const left = daysLeft(campaign, now);
  const progress = campaignProgress(campaign, now);
  const metric = (n: number | undefined) => (n === undefined ? '—' : formatCompactNumber(n));
  const open = (tab: string) => useAppStore.getState().setSocialTab(tab);
  return (
    <aside aria-label={campaign.name} className="flex w-full flex-col gap-3 rounded-lg border border-border p-4 lg:w-80">
      <p className="text-xs font-semibold tracking-wide text-text-secondary">{campaign.name.split(/\s+/).slice(0, 3).join(' ').toUpperCase()}</p>
      <div className="flex items-center justify-between gap-2"><h2 className="font-semibold text-text">{campaign.name}</h2><StatusPill status={status} /></div>
      <p className="text-sm text-text-secondary">{period(campaign)}{left !== null ? CAMPAIGNS_TEXT.daysLeft(left) : ''}</p>
      {campaign.description && <p className="text-sm text-text">{campaign.description}</p>}
      <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1 text-sm">
        <dt className="text-text-secondary">{CAMPAIGNS_TEXT.platforms}</dt>
        <dd>{campaign.targetPlatforms.length ? <PlatformDots platforms={campaign.targetPlatforms} max={5} /> : CAMPAIGNS_TEXT.all}</dd>
        <dt className="text-text-secondary">{CAMPAIGNS_TEXT.owner}</dt>
        <dd>{campaign.managerId ? people.name(campaign.managerId) : '—'}</dd>
        <dt className="text-text-secondary">{CAMPAIGNS_TEXT.team}</dt>
        <dd>{team.slice(0, 3).map((id) => people.name(id)).join(', ')}{team.length > 3 ? ` +${team.length - 3}` : ''}</dd>
        <dt className="text-text-secondary">{CAMPAIGNS_TEXT.goal}</dt>
        <dd>{campaign.goals || '—'}</dd>
        <dt className="text-text-secondary">{CAMPAIGNS_TEXT.audience}</dt>
        <dd>{campaign.targetAudience || '—'}</dd>
      </dl>
      <div className="flex flex-col gap-1"><p className="text-sm text-text-secondary">{CAMPAIGNS_TEXT.status}</p><ProgressBar value={progress} /><p className="text-xs">{CAMPAIGNS_TEXT.completedPct(progress)}</p></div>
      <div>
        <p className="text-sm font-medium">{CAMPAIGNS_TEXT.performance}</p>
        <dl className="mt-1 grid grid-cols-3 gap-2 text-center text-sm">
          {([['reach', CAMPAIGNS_TEXT.reach], ['engagement', CAMPAIGNS_TEXT.engagement], ['clicks', CAMPAIGNS_TEXT.clicks]] as const).map(([key, label]) => (
            <div key={key}><dd className="font-semibold">{metric(perf.data?.metrics?.[key])}</dd><dt className="text-xs text-text-secondary">{label}</dt></div>
          ))}
        </dl>
      </div>
      <div className="flex flex-col gap-2">
        <p className="text-sm font-medium">{CAMPAIGNS_TEXT.quickActions}</p>
        <Button variant="secondary" onClick={() => open('compose')}>{CAMPAIGNS_TEXT.createPost}</Button>
        <Button variant="secondary" onClick={() => open('calendar')}>{CAMPAIGNS_TEXT.viewCalendar}</Button>
        {manager && status !== 'completed' && <Button variant="destructive" disabled={end.isPending} onClick={() => end.mutate(undefined)}>{CAMPAIGNS_TEXT.end}</Button>}
      </div>
    </aside>
  );
}

/** ISO time of a chosen day at UTC midnight. */
const utcMidnight = (day: string) => `${day}T00:00:00.000Z`;

function CreateCampaign({ open, onClose, onCreated }: { open: boolean; onClose: () => void; onCreated: (c: SocialCampaign) => void }) {
  const [form, setForm] = useState({ name: '', description: '', startDate: '', endDate: '', targetAudience: '' });
  const [platforms, setPlatforms] = useState<string[]>([]);
  const create = useSocialMutation((body: Record<string, unknown>) => socialApi.createCampaign(body));
  const field = (key: keyof typeof form) => ({ value: form[key], onChange: (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value })) });
  const submit = (e: FormEvent) => {
    e.preventDefault();
    const body: Record<string, unknown> = { name: form.name.trim(), targetPlatforms: platforms, status: 'active' };
    for (const key of ['description', 'targetAudience'] as const) if (form[key].trim()) body[key] = form[key].trim();
    if (form.startDate) body.startDate = utcMidnight(form.startDate);
    if (form.endDate) body.endDate = utcMidnight(form.endDate);
    create.mutate(body, {
      onSuccess: (made) => {
        toast.success(CAMPAIGNS_TEXT.created);
        setForm({ name: '', description: '', startDate: '', endDate: '', targetAudience: '' });
        setPlatforms([]);
        onCreated(made);
      },
    });
  };
  const T = CAMPAIGNS_TEXT.form;
  return (
    <Dialog open={open} onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader><DialogTitle>{CAMPAIGNS_TEXT.create}</DialogTitle></DialogHeader>
        <form onSubmit={submit} className="flex flex-col gap-3 text-sm">
          <label className="flex flex-col gap-1">{T.name}<input className={inputClass} {...field('name')} /></label>
          <label className="flex flex-col gap-1">{T.description}<textarea className="rounded-md border border-border bg-surface p-2" rows={3} {...field('description')} /></label>
          <div className="grid grid-cols-2 gap-3">
            <label className="flex flex-col gap-1">{T.start}<input type="date" className={inputClass} {...field('startDate')} /></label>
            <label className="flex flex-col gap-1">{T.end}<input type="date" className={inputClass} {...field('endDate')} /></label>
          </div>
          <label className="flex flex-col gap-1">{T.audience}<input className={inputClass} {...field('targetAudience')} /></label>
          <fieldset className="flex flex-wrap gap-2">
            <legend className="mb-1">{T.platforms}</legend>
            {FORM_PLATFORMS.map((p) => (
              <Button key={p} type="button" size="sm" variant={platforms.includes(p) ? 'default' : 'secondary'} aria-pressed={platforms.includes(p)}
                onClick={() => setPlatforms((was) => (was.includes(p) ? was.filter((x) => x !== p) : [...was, p]))}>
                {socialPlatformMeta(p).label}
              </Button>
            ))}
          </fieldset>
          <div className="flex justify-end"><Button type="submit" disabled={!form.name.trim() || create.isPending}>{CAMPAIGNS_TEXT.create}</Button></div>
        </form>
      </DialogContent>
    </Dialog>
  );
}

type View = 'grid' | 'list' | 'timeline';

/** The organisation's campaigns with their progress, one chosen campaign's details, and creating one. */
export function SocialCampaigns() {
  const permissions = useSocialPermissions();
  const manager = hasSocialPermission(permissions, 'social.campaign.manage');
  const active = useActiveOrganisation().id !== null;
  const campaigns = useQuery({ queryKey: socialKeys.campaigns(), queryFn: socialApi.campaigns, enabled: active });
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState<'' | ShownStatus>('');
  const [view, setView] = useState<View>('grid');
  const [chosen, setChosen] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const now = Date.now();

  const rows = useMemo(() => {
    const needle = search.trim().toLowerCase();
    return (campaigns.data ?? []).filter((c) => (!needle || c.name.toLowerCase().includes(needle)) && (!status || shownStatus(c, now) === status));
  }, [campaigns.data, search, status, now]);
  const count = (s: ShownStatus) => rows.filter((c) => shownStatus(c, now) === s).length;
  const selected = (campaigns.data ?? []).find((c) => c.id === chosen) ?? null;

  if (campaigns.isPending) return <p className="text-sm text-text-secondary">Loading…</p>;
  if (campaigns.isError) return <p role="alert" className="text-sm text-error">{campaigns.error.message || 'Something went wrong'}</p>;

  const counters: Array<[string, number]> = [
    [CAMPAIGNS_TEXT.counters.total, rows.length], [CAMPAIGNS_TEXT.counters.active, count('active')], [CAMPAIGNS_TEXT.counters.upcoming, count('upcoming')],
    [CAMPAIGNS_TEXT.counters.completed, count('completed')], [CAMPAIGNS_TEXT.counters.posts, rows.reduce((n, c) => n + (c.posts?.length ?? 0), 0)],
  ];

  return (
    <div className="flex flex-col gap-4">
      <PageHeader title={<div><h1 className="text-xl font-semibold">{CAMPAIGNS_TEXT.title}</h1><p className="text-sm text-text-secondary">{CAMPAIGNS_TEXT.subtitle}</p></div>}>
        {manager && <Button onClick={() => setCreating(true)}>{CAMPAIGNS_TEXT.create}</Button>}
      </PageHeader>
      <div className="flex flex-wrap items-center gap-2">
        <input aria-label={CAMPAIGNS_TEXT.search} placeholder={CAMPAIGNS_TEXT.search} value={search} onChange={(e) => setSearch(e.target.value)} className={`${inputClass} w-56`} />
        <select aria-label={CAMPAIGNS_TEXT.statuses} value={status} onChange={(e) => setStatus(e.target.value as '' | ShownStatus)} className={inputClass}>
          <option value="">{CAMPAIGNS_TEXT.statuses}</option>
          {STATUS_FILTERS.map(([v, label]) => <option key={v} value={v}>{label}</option>)}
        </select>
        {(search || status) && <Button variant="ghost" size="sm" onClick={() => { setSearch(''); setStatus(''); }}>{CAMPAIGNS_TEXT.clear}</Button>}
        <span className="ml-auto flex items-center gap-1 text-sm text-text-secondary">
          {CAMPAIGNS_TEXT.view}
          {(['grid', 'list', 'timeline'] as const).map((v) => (
            <Button key={v} size="sm" variant={view === v ? 'default' : 'ghost'} aria-pressed={view === v} onClick={() => setView(v)}>{CAMPAIGNS_TEXT.views[v]}</Button>
          ))}
        </span>
      </div>
      <dl className="grid grid-cols-2 gap-3 sm:grid-cols-5">
        {counters.map(([label, n]) => <div key={label} className="rounded-lg border border-border p-3"><dt className="text-xs text-text-secondary">{label}</dt><dd className="text-lg font-semibold">{n}</dd></div>)}
      </dl>
      <div className="flex flex-col gap-4 lg:flex-row lg:items-start">
        <div className="flex min-w-0 flex-1 flex-col gap-4">
          {rows.length === 0 && <p className="py-8 text-center text-sm text-text-secondary">{CAMPAIGNS_TEXT.empty}</p>}
          {rows.length > 0 && view === 'grid' && (
            <>
              <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-3">
                {rows.map((c) => {
                  const p = campaignProgress(c, now);
                  return (
                    <button key={c.id} type="button" onClick={() => setChosen(c.id)} className={cn('flex flex-col gap-2 rounded-lg border p-3 text-left', chosen === c.id ? 'border-primary' : 'border-border hover:border-primary/60')}>
                      <StatusPill status={shownStatus(c, now)} />
                      <span className="font-medium text-text">{c.name}</span>
                      <span className="line-clamp-2 text-sm text-text-secondary">{c.description || c.brief || '—'}</span>
                      <span className="text-xs text-text-secondary">{period(c)}</span>
                      <span className="text-xs">{c.targetPlatforms.length ? <PlatformDots platforms={c.targetPlatforms} max={5} /> : CAMPAIGNS_TEXT.allPlatforms}</span>
                      <ProgressBar value={p} />
                      <span className="text-xs">{`${p}%`}</span>
                    </button>
                  );
                })}
              </div>
              <TimelineView campaigns={rows} now={now} onChoose={setChosen} />
            </>
          )}
          {rows.length > 0 && view === 'list' && (
            <ul className="flex flex-col divide-y divide-border rounded-lg border border-border">
              {rows.map((c) => (
                <li key={c.id}>
                  <button type="button" onClick={() => setChosen(c.id)} className="flex w-full items-center gap-3 p-3 text-left hover:bg-border/30">
                    <span className="min-w-0 flex-1">
                      <span className="block truncate font-medium">{c.name}</span>
                      <span className="block text-xs text-text-secondary">{`${dayMonth(c.startDate)} – ${dayMonth(c.endDate)} · ${CAMPAIGNS_TEXT.posts(c.posts?.length ?? 0)}`}</span>
                    </span>
                    <PlatformDots platforms={c.targetPlatforms} max={4} />
                    <StatusPill status={shownStatus(c, now)} />
                  </button>
                </li>
              ))}
            </ul>
          )}
          {rows.length > 0 && view === 'timeline' && <TimelineView campaigns={rows} now={now} onChoose={setChosen} />}
        </div>
        {selected && <CampaignDetails key={selected.id} campaign={selected} now={now} manager={manager} />}
      </div>
      <CreateCampaign open={creating} onClose={() => setCreating(false)} onCreated={(c) => { setCreating(false); setChosen(c.id); }} />
    </div>
  );
}
