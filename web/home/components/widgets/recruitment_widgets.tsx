import { useInterviewOverview, useInterviewSessions, useJobOpenings } from '../../../recruitment';
import { countOf } from '../../lib/greeting';
import { clockTime } from '../../lib/meetings';
import { LinkButton, useOfferedLink } from '../home_links';
import { WidgetCard, WidgetEmpty, WidgetRow } from './widget_card';

export const RECRUITMENT_WIDGET_TEXT = {
  openPositions: 'Open positions',
  noPositions: 'No open positions',
  noPositionsText: 'Open a job to start recruiting.',
  viewJobs: 'View jobs',
  pipeline: 'Candidate pipeline',
  noCandidates: 'No candidates',
  noCandidatesText: 'Candidates will appear once added.',
  viewPipeline: 'View pipeline',
  interviews: 'Interviews',
  interview: 'Interview',
  unscheduled: 'Unscheduled',
  noInterviews: 'No upcoming interviews',
  noInterviewsText: 'Scheduled interviews will appear here.',
  evaluations: 'Pending evaluations',
  nothing: 'Nothing to evaluate',
  nothingText: 'Completed interviews awaiting feedback will appear here.',
  review: 'Review',
} as const;
const T = RECRUITMENT_WIDGET_TEXT;

export const STAGE_LABELS: Readonly<Record<string, string>> = {
  applied: 'Applied',
  screening: 'Screening',
  shortlisted: 'Shortlisted',
  interview: 'Interview',
  evaluation: 'Evaluation',
  offer: 'Offer',
  hired: 'Hired',
  rejected: 'Rejected',
};

const interviewLink = { view: 'interview' };

export function OpenPositionsWidget() {
  const overview = useInterviewOverview().data;
  const open = (useJobOpenings('open').data ?? []).filter((j) => j.status === 'open');
  const count = overview?.openJobs ?? open.length;
  const first = open[0];
  return (
    <WidgetCard title={T.openPositions} testId="widget-open-positions" badge={count} actions={<LinkButton link={interviewLink} variant="secondary">{T.viewJobs}</LinkButton>}>
      {first ? (
        <div className="text-sm">
          <p className="truncate font-medium text-text">{first.title}</p>
          {first.departmentName ? <p className="text-xs text-text-secondary">{first.departmentName}</p> : null}
        </div>
      ) : (
        <WidgetEmpty title={T.noPositions} text={T.noPositionsText} />
      )}
    </WidgetCard>
  );
}

export function PipelineWidget() {
  const overview = useInterviewOverview().data;
  const stages = Object.entries(overview?.candidatesByStage ?? {});
  const total = overview?.totalCandidates ?? stages.reduce((s, [, n]) => s + n, 0);
  return (
    <WidgetCard title={T.pipeline} testId="widget-candidate-pipeline" badge={total} actions={<LinkButton link={interviewLink} variant="secondary">{T.viewPipeline}</LinkButton>}>
      {total === 0 ? (
        <WidgetEmpty title={T.noCandidates} text={T.noCandidatesText} />
      ) : (
        <ul className="flex flex-col gap-0.5 text-sm">
          {stages.map(([stage, n]) => (
            <li key={stage} className="flex justify-between">
              <span className="text-text-secondary">{STAGE_LABELS[stage] ?? stage}</span>
              <span className="font-medium text-text tabular-nums">{n}</span>
            </li>
          ))}
        </ul>
      )}
    </WidgetCard>
  );
}

export function InterviewsWidget() {
  const go = useOfferedLink();
  const today = useInterviewOverview().data?.interviewsToday ?? 0;
  const first = (useInterviewSessions(true).data ?? [])[0];
  const name = first ? first.candidate?.name || T.interview : '';
  return (
    <WidgetCard title={T.interviews} testId="widget-interviews-today" badge={`${today} today`}>
      {first ? (
        <WidgetRow onClick={go(interviewLink)}>
          <span className="truncate text-sm font-medium text-text">{name}</span>
          <span className="text-xs text-text-secondary">{first.scheduledAt ? clockTime(first.scheduledAt) : T.unscheduled}</span>
        </WidgetRow>
      ) : (
        <WidgetEmpty title={T.noInterviews} text={T.noInterviewsText} />
      )}
    </WidgetCard>
  );
}

export function EvaluationsWidget() {
  const pending = useInterviewOverview().data?.pendingEvaluations ?? 0;
  return (
    <WidgetCard title={T.evaluations} testId="widget-pending-evaluations" badge={pending} badgeVariant="warning" actions={<LinkButton link={interviewLink} variant="secondary">{T.review}</LinkButton>}>
      {pending === 0 ? (
        <WidgetEmpty title={T.nothing} text={T.nothingText} />
      ) : (
        <p className="text-sm text-text">{`${countOf(pending, 'interview evaluation')} awaiting review.`}</p>
      )}
    </WidgetCard>
  );
}
