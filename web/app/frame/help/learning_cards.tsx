import type { ReactNode } from 'react';
import { BookOpen, ChevronRight } from 'lucide-react';
import type { Tutorial, TutorialCatalog } from './api';
import { TYPE_LABELS } from './help_rules';
import { TYPE_ICONS } from './tutorial_card';
import { continueLearning, gettingStarted, gettingStartedLine, recentlyViewed } from './tutorial_selection';

export const LEARNING_CARDS_TEXT = {
  continue: 'Continue learning',
  continueLine: (currentStep: number, minutes: number) => `Step ${currentStep + 1} · ${minutes} min`,
  nothingInProgress: 'Nothing in progress — pick a guide below to get started.',
  gettingStarted: 'Getting started',
  noChecklist: 'No onboarding checklist for your role yet.',
  progress: (firstName: string) => (firstName ? `Your progress, ${firstName}` : 'Your progress'),
  complete: (c: number, t: number) => `${c} of ${t} complete`,
  counts: (i: number, n: number) => `${i} in progress · ${n} not started`,
  recent: 'Recently viewed',
  minutes: (type: string, m: number) => `${type} · ${m} min`,
};
const T = LEARNING_CARDS_TEXT;

function SummaryCard({ title, testId, children }: { title: string; testId: string; children: ReactNode }) {
  return (
    <section data-testid={testId} aria-label={title} className="flex flex-col gap-2 rounded-lg border border-border bg-surface-elevated p-4">
      <h3 className="font-semibold text-text">{title}</h3>
      {children}
    </section>
  );
}

/** One tutorial of a summary card: opens its dialog. */
function Entry({ tutorial, line, onOpen }: { tutorial: Tutorial; line: string; onOpen(slug: string): void }) {
  const Icon = TYPE_ICONS[tutorial.type] ?? BookOpen;
  return (
    <li>
      <button type="button" onClick={() => onOpen(tutorial.slug)} className="flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left hover:bg-border/40">
        <Icon aria-hidden className="size-4 shrink-0 text-primary" />
        <span className="min-w-0 flex-1">
          <span className="block truncate text-sm font-medium text-text">{tutorial.title}</span>
          <span className="block text-xs text-text-muted">{line}</span>
        </span>
        <ChevronRight aria-hidden className="size-4 shrink-0 text-text-muted" />
      </button>
    </li>
  );
}

const Empty = ({ text }: { text: string }) => <p className="text-sm text-text-muted">{text}</p>;

export interface LearningCardsProps {
  tutorials: readonly Tutorial[];
  counts: TutorialCatalog['context']['counts'];
  firstName: string;
  onOpen(slug: string): void;
}

/** The member's progress at a glance: overall figures, what is under way, onboarding and what was looked at last. */
export function ProgressCard({ counts, firstName }: Pick<LearningCardsProps, 'counts' | 'firstName'>) {
  const percent = counts.total ? Math.round((counts.completed / counts.total) * 100) : 0;
  return (
    <SummaryCard title={T.progress(firstName)} testId="progress-card">
      <p className="text-3xl font-semibold text-primary">{percent}%</p>
      <div role="progressbar" aria-valuenow={percent} aria-valuemin={0} aria-valuemax={100} aria-label={T.progress(firstName)} className="h-1.5 overflow-hidden rounded-full bg-border">
        <div className="h-full rounded-full bg-primary" style={{ width: `${percent}%` }} />
      </div>
      <p className="text-sm text-text-secondary">{T.complete(counts.completed, counts.total)}</p>
      <p className="text-xs text-text-muted">{T.counts(counts.inProgress, counts.notStarted)}</p>
    </SummaryCard>
  );
}

/** "Continue learning", "Getting started" and, once something was looked at, "Recently viewed". */
export function LearningCards({ tutorials, onOpen }: Pick<LearningCardsProps, 'tutorials' | 'onOpen'>) {
  const underWay = continueLearning(tutorials);
  const onboarding = gettingStarted(tutorials);
  const recent = recentlyViewed(tutorials);
  return (
    <div className="grid gap-4 md:grid-cols-2 xl:grid-cols-3">
      <SummaryCard title={T.continue} testId="continue-card">
        {underWay.length === 0 ? <Empty text={T.nothingInProgress} /> : (
          <ul className="-mx-2">{underWay.map((t) => <Entry key={t.id} tutorial={t} line={T.continueLine(t.currentStep, t.estimatedMinutes)} onOpen={onOpen} />)}</ul>
        )}
      </SummaryCard>
      <SummaryCard title={T.gettingStarted} testId="getting-started-card">
        {onboarding.length === 0 ? <Empty text={T.noChecklist} /> : (
          <ul className="-mx-2">
            {onboarding.map((t) => <Entry key={t.id} tutorial={t} line={gettingStartedLine(t)} onOpen={onOpen} />)}
          </ul>
        )}
      </SummaryCard>
      {recent.length > 0 && (
        <SummaryCard title={T.recent} testId="recent-card">
          <ul className="-mx-2">{recent.map((t) => <Entry key={t.id} tutorial={t} line={T.minutes(TYPE_LABELS[t.type] ?? t.type, t.estimatedMinutes)} onOpen={onOpen} />)}</ul>
        </SummaryCard>
      )}
    </div>
  );
}
