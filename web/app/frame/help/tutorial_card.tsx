import { BookOpen, Compass, ListChecks, PlayCircle, Workflow, type LucideIcon } from 'lucide-react';
import { Badge, Button } from '@zentrova-one/ui';
import type { Tutorial } from './api';
import { MODULE_LABELS, TYPE_LABELS, tutorialAction } from './help_rules';

export const TUTORIAL_CARD_TEXT = {
  done: 'Done',
  updated: 'Updated',
  inProgress: 'In progress',
  minutes: (type: string, m: number) => `${type} · ${m} min`,
};
const T = TUTORIAL_CARD_TEXT;

export const TYPE_ICONS: Record<Tutorial['type'], LucideIcon> = {
  checklist: ListChecks,
  walkthrough: Compass,
  article: BookOpen,
  workflow: Workflow,
  video: PlayCircle,
};

/** The state badge of a tutorial: "Updated" when completed but changed since, "Done", "In progress", or none. */
function TutorialBadge({ tutorial }: { tutorial: Pick<Tutorial, 'status' | 'stale'> }) {
  if (tutorial.status === 'completed') return tutorial.stale ? <Badge variant="warning">{T.updated}</Badge> : <Badge variant="success">{T.done}</Badge>;
  if (tutorial.status === 'in_progress') return <Badge variant="secondary">{T.inProgress}</Badge>;
  return null;
}

/** One tutorial of the catalogue: its type, state, what it covers and how to go on with it. */
export function TutorialCard({ tutorial, onOpen }: { tutorial: Tutorial; onOpen(): void }) {
  const Icon = TYPE_ICONS[tutorial.type] ?? BookOpen;
  const typeLabel = TYPE_LABELS[tutorial.type] ?? tutorial.type;
  return (
    <li data-testid="tutorial-card" className="flex flex-col gap-2 rounded-lg border border-border bg-surface-elevated p-3">
      <div className="flex items-start gap-2">
        <span role="img" aria-label={typeLabel} className="flex size-8 shrink-0 items-center justify-center rounded-md bg-primary/10 text-primary">
          <Icon aria-hidden className="size-4" />
        </span>
        <span className="flex-1 pt-1 font-medium leading-snug text-text">{tutorial.title}</span>
        <TutorialBadge tutorial={tutorial} />
      </div>
      <p className="flex-1 text-sm text-text-secondary">{tutorial.description}</p>
      <div className="flex items-center gap-2 text-xs text-text-muted">
        <span className="flex-1">
          {MODULE_LABELS[tutorial.moduleId] ?? tutorial.moduleId} · {T.minutes(typeLabel, tutorial.estimatedMinutes)}
        </span>
        <Button size="sm" variant="secondary" onClick={onOpen}>{tutorialAction(tutorial)}</Button>
      </div>
    </li>
  );
}
