// The console's Overview: tiles, what needs attention, recent administrative activity and the module bars.
import { useMemo } from 'react';
import { Activity, AlertTriangle, Briefcase, CalendarClock, ClipboardCheck, FolderKanban, HardDrive, Info, LifeBuoy, UserPlus, Users } from 'lucide-react';
import { Badge, Button, Card } from '@zentrova-one/ui';
import { useMembers } from '../../../app/members';
import { setActiveViewByName, useAppStore } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import { useUsers } from '../../../app/query';
import { useMeetings } from '../../../calls';
import { useStorageUsage } from '../../../drive';
import { useHrmsOverview, useLeaveRequests, useOffboardingCases, useOnboardingInstances, useTickets } from '../../../hr';
import { useProjects } from '../../../projects';
import { useInterviewOverview } from '../../../recruitment';
import {
  activeProjects, actorLabel, attentionItems, barsOf, eventTypeLabel, formatBytes, meetingsToday, offboardingOpen, onboardingInProgress, openTickets,
  overviewReach, relativeTime, type AttentionItem,
} from '../../lib/console';
import { useAuditEvents } from '../../queries';
import type { AuditEvent } from '../../types';
import { AdminPanelCard, AdminStatCard } from './admin_cards';

export const OVERVIEW_TEXT = {
  members: 'Members',
  membersHint: 'Organisation membership',
  employees: 'Employees',
  presentToday: ' present today',
  hrmsUnavailable: 'HRMS unavailable',
  onboarding: 'Onboarding',
  inProgress: 'In progress',
  openPositions: 'Open positions',
  candidates: ' candidates',
  pendingEvaluations: 'Pending evaluations',
  interviewsToday: ' interviews today',
  activeProjects: 'Active projects',
  meetingsToday: 'Meetings today',
  liveNow: ' live now',
  openTickets: 'Open tickets',
  storageUsed: 'Storage used',
  of: 'of ',
  attention: 'Needs your attention',
  caughtUp: 'Nothing pending — you\u2019re all caught up.',
  activity: 'Recent administrative activity',
  openAudit: 'Open audit log',
  loadingActivity: 'Loading activity…',
  activityFailed: 'Couldn\u2019t load the audit feed.',
  noActivity: 'No recent activity.',
  auditPermission: ['You need the ', 'admin.audit.view', ' permission to see the audit feed.'] as const,
  departments: 'Employees by department',
  pipeline: 'Hiring pipeline',
  noCandidates: 'No candidates yet.',
  limitedTitle: 'Limited administrative data',
  limitedBody:
    'Your role has administrative access but no module permissions — ask an organisation administrator to grant module access (hrms.*, interview.*, collaboration.*) to see live metrics here.',
};

const FEED_FILTER = { take: 10 } as const;
const PENDING_LEAVE = { status: 'pending' };
const TONE_BADGE = { warning: 'warning', info: 'secondary', error: 'error' } as const;

const open = (view: string, params?: Record<string, string>) => () => setActiveViewByName(view, params);

function goTo(item: AttentionItem) {
  const { view, ...params } = item.target;
  setActiveViewByName(view, params);
}

export function AdminOverviewSection() {
  const { user, can } = usePermissions();
  const reach = overviewReach(user, can);
  const members = useMembers();
  const hr = useHrmsOverview(reach.hrms);
  const onboarding = useOnboardingInstances({}, reach.hrms);
  const offboarding = useOffboardingCases(reach.hrms);
  const leave = useLeaveRequests(PENDING_LEAVE, reach.hrms);
  const interview = useInterviewOverview(reach.interview);
  const projects = useProjects(reach.projects);
  const meetings = useMeetings();
  const tickets = useTickets();
  const storage = useStorageUsage();

  const onboardingCount = onboardingInProgress(onboarding.data);
  const ticketCount = openTickets(tickets.data);
  const meetingFigures = meetingsToday(meetings.data);
  const items = attentionItems({
    hrms: reach.hrms,
    interview: reach.interview,
    pendingLeaveRequests: hr.data?.pendingLeaveRequests,
    pendingLeaveFallback: leave.data?.length,
    pendingCorrections: hr.data?.pendingCorrections,
    onboardingInProgress: onboardingCount,
    offboardingOpen: offboardingOpen(offboarding.data),
    pendingEvaluations: interview.data?.pendingEvaluations,
    upcomingInterviews: interview.data?.upcomingInterviews,
    openTickets: ticketCount,
  });
  const org = storage.data?.organisation;

  return (
    <div className="flex flex-col gap-4">
      <div className="grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-4">
        <AdminStatCard icon={Users} label={OVERVIEW_TEXT.members} value={members.data?.length ?? 0} hint={OVERVIEW_TEXT.membersHint} loading={members.isLoading} onClick={open('members')} />
        {reach.hrms && (
          <AdminStatCard
            icon={Users}
            label={OVERVIEW_TEXT.employees}
            value={hr.data?.totalEmployees ?? 0}
            hint={hr.isError ? OVERVIEW_TEXT.hrmsUnavailable : `${hr.data?.presentToday ?? 0}${OVERVIEW_TEXT.presentToday}`}
            loading={hr.isLoading}
            onClick={open('hrms', { hrmsTab: 'employees' })}
          />
        )}
        {reach.hrms && (
          <AdminStatCard icon={UserPlus} tone="info" label={OVERVIEW_TEXT.onboarding} value={onboardingCount} hint={OVERVIEW_TEXT.inProgress} loading={onboarding.isLoading} onClick={open('hrms', { hrmsTab: 'onboarding' })} />
        )}
        {reach.interview && (
          <AdminStatCard
            icon={Briefcase}
            label={OVERVIEW_TEXT.openPositions}
            value={interview.data?.openJobs ?? 0}
            hint={`${interview.data?.totalCandidates ?? 0}${OVERVIEW_TEXT.candidates}`}
            loading={interview.isLoading}
            onClick={open('interview', { interviewTab: 'jobs' })}
          />
        )}
        {reach.interview && (
          <AdminStatCard
            icon={ClipboardCheck}
            tone="warning"
            label={OVERVIEW_TEXT.pendingEvaluations}
            value={interview.data?.pendingEvaluations ?? 0}
            hint={`${interview.data?.interviewsToday ?? 0}${OVERVIEW_TEXT.interviewsToday}`}
            loading={interview.isLoading}
            onClick={open('interview', { interviewTab: 'evaluations' })}
          />
        )}
        {reach.projects && (
          <AdminStatCard icon={FolderKanban} label={OVERVIEW_TEXT.activeProjects} value={activeProjects(projects.data)} loading={projects.isLoading} onClick={open('my-projects', { projectsTab: 'projects' })} />
        )}
        <AdminStatCard icon={CalendarClock} tone="info" label={OVERVIEW_TEXT.meetingsToday} value={meetingFigures.today} hint={`${meetingFigures.live}${OVERVIEW_TEXT.liveNow}`} loading={meetings.isLoading} />
        <AdminStatCard icon={LifeBuoy} tone={ticketCount > 0 ? 'error' : 'success'} label={OVERVIEW_TEXT.openTickets} value={ticketCount} loading={tickets.isLoading} onClick={open('tickets')} />
        <AdminStatCard
          icon={HardDrive}
          label={OVERVIEW_TEXT.storageUsed}
          value={org ? formatBytes(org.usedBytes) : '—'}
          hint={org ? `${OVERVIEW_TEXT.of}${formatBytes(org.limitBytes)}` : undefined}
          loading={storage.isLoading}
        />
      </div>

      {!reach.hrms && !reach.interview && !reach.projects && (
        <Card className="flex gap-3 border-info">
          <Info className="mt-0.5 h-5 w-5 text-info" aria-hidden />
          <div>
            <h3 className="font-medium text-text">{OVERVIEW_TEXT.limitedTitle}</h3>
            <p className="text-sm text-text-muted">{OVERVIEW_TEXT.limitedBody}</p>
          </div>
        </Card>
      )}

      <div className="grid gap-4 lg:grid-cols-2">
        <AdminPanelCard title={OVERVIEW_TEXT.attention} icon={AlertTriangle} badge={<Badge variant="secondary">{items.length}</Badge>}>
          <AttentionList items={items} />
        </AdminPanelCard>
        <AdminPanelCard title={OVERVIEW_TEXT.activity} icon={Activity}>
          <RecentActivity allowed={reach.audit} />
        </AdminPanelCard>
      </div>

      <div className="grid gap-4 lg:grid-cols-2">
        {reach.hrms && (hr.data?.byDepartment?.length ?? 0) > 0 && (
          <AdminPanelCard title={OVERVIEW_TEXT.departments} icon={Users}>
            <Bars entries={(hr.data?.byDepartment ?? []).slice(0, 8).map((d) => ({ label: d.name, value: d.count }))} />
          </AdminPanelCard>
        )}
        {reach.interview && (
          <AdminPanelCard title={OVERVIEW_TEXT.pipeline} icon={Briefcase}>
            <PipelineBars stages={interview.data?.candidatesByStage} />
          </AdminPanelCard>
        )}
      </div>
    </div>
  );
}

export function AttentionList({ items }: { items: AttentionItem[] }) {
  if (items.length === 0) return <p className="text-sm text-text-muted">{OVERVIEW_TEXT.caughtUp}</p>;
  return (
    <ul className="flex flex-col gap-2">
      {items.map((item) => (
        <li key={item.key}>
          <button type="button" className="flex w-full items-center gap-3 rounded-md p-2 text-left hover:bg-surface" onClick={() => goTo(item)}>
            <Badge variant={TONE_BADGE[item.tone]}>{item.count}</Badge>
            <span>
              <span className="block text-sm text-text">{item.text}</span>
              <span className="block text-xs text-text-muted">{item.detail}</span>
            </span>
          </button>
        </li>
      ))}
    </ul>
  );
}

function RecentActivity({ allowed }: { allowed: boolean }) {
  const feed = useAuditEvents(FEED_FILTER, undefined, allowed);
  const events: AuditEvent[] = useMemo(() => {
    const data = feed.data;
    return (Array.isArray(data) ? data : (data?.items ?? [])).slice(0, 8);
  }, [feed.data]);
  const actorIds = useMemo(() => [...new Set(events.map((e) => e.actorId).filter((id): id is string => Boolean(id)))], [events]);
  const users = useUsers(actorIds);
  const names = new Map((users.data ?? []).map((u) => [u.id, [u.firstName, u.lastName].filter(Boolean).join(' ') || u.email]));
  const toAudit = () => useAppStore.getState().setAdminSection('audit');

  if (!allowed) {
    const [before, permission, after] = OVERVIEW_TEXT.auditPermission;
    return (
      <p className="text-sm text-text-muted">
        {before}
        <code>{permission}</code>
        {after}
      </p>
    );
  }
  let body;
  if (feed.isLoading) body = <p className="text-sm text-text-muted">{OVERVIEW_TEXT.loadingActivity}</p>;
  else if (feed.isError) body = <p className="text-sm text-error">{OVERVIEW_TEXT.activityFailed}</p>;
  else if (events.length === 0) body = <p className="text-sm text-text-muted">{OVERVIEW_TEXT.noActivity}</p>;
  else {
    body = (
      <ul className="flex flex-col gap-1">
        {events.map((e) => (
          <li key={e.id} className="flex justify-between gap-2 text-sm">
            <span className="text-text">{`${actorLabel(e.actorId, names)} · ${eventTypeLabel(e.eventType)}`}</span>
            <span className="shrink-0 text-text-muted">{relativeTime(e.timestamp || e.storedAt)}</span>
          </li>
        ))}
      </ul>
    );
  }
  return (
    <div className="flex flex-col gap-2">
      {body}
      <Button variant="ghost" size="sm" className="self-start" onClick={toAudit}>
        {OVERVIEW_TEXT.openAudit}
      </Button>
    </div>
  );
}

function Bars({ entries }: { entries: Array<{ label: string; value: number }> }) {
  return (
    <ul className="flex flex-col gap-2">
      {barsOf(entries).map((bar) => (
        <li key={bar.label} className="text-sm">
          <div className="flex justify-between text-text">
            <span>{bar.label}</span>
            <span>{bar.value}</span>
          </div>
          <div className="h-2 rounded bg-surface">
            <div className="h-2 rounded bg-primary" style={{ width: `${bar.percent}%` }} />
          </div>
        </li>
      ))}
    </ul>
  );
}

function PipelineBars({ stages }: { stages: Record<string, number> | undefined }) {
  const entries = Object.entries(stages ?? {}).map(([stage, value]) => ({ label: stage.replace(/_/g, ' '), value }));
  if (entries.length === 0) return <p className="text-sm text-text-muted">{OVERVIEW_TEXT.noCandidates}</p>;
  return <Bars entries={entries} />;
}
