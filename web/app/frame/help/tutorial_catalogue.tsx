import type { ReactNode } from 'react';
import type { Tutorial } from './api';
import { TutorialCard } from './tutorial_card';
import { groupByModule, recommended } from './tutorial_selection';

export const TUTORIAL_CATALOGUE_TEXT = {
  recommended: 'Recommended for you',
  noMatch: 'No tutorials match your filters.',
  noMatchText: 'Try a different search — or ask the assistant above.',
};
const T = TUTORIAL_CATALOGUE_TEXT;

function CardGrid({ tutorials, onOpen }: { tutorials: readonly Tutorial[]; onOpen(slug: string): void }) {
  return (
    <ul className="grid gap-3 md:grid-cols-2 xl:grid-cols-3">
      {tutorials.map((t) => <TutorialCard key={t.id} tutorial={t} onOpen={() => onOpen(t.slug)} />)}
    </ul>
  );
}

function Group({ title, count, testId, children }: { title: string; count?: number; testId: string; children: ReactNode }) {
  return (
    <section data-testid={testId} aria-label={title} className="flex flex-col gap-2">
      <h3 className="flex items-center gap-2 text-base font-semibold text-text">
        {title}
        {count !== undefined && <span className="rounded-full bg-border/70 px-2 text-xs font-medium text-text-secondary">{count}</span>}
      </h3>
      {children}
    </section>
  );
}

/** The catalogue without filters: what to start next, then every tutorial under its module. */
export function TutorialGroups({ tutorials, onOpen }: { tutorials: readonly Tutorial[]; onOpen(slug: string): void }) {
  const next = recommended(tutorials);
  return (
    <div className="flex flex-col gap-6">
      {next.length > 0 && (
        <Group title={T.recommended} testId="recommended-group"><CardGrid tutorials={next} onOpen={onOpen} /></Group>
      )}
      {groupByModule(tutorials).map((g) => (
        <Group key={g.moduleId} title={g.label} count={g.tutorials.length} testId={`module-group-${g.moduleId}`}>
          <CardGrid tutorials={g.tutorials} onOpen={onOpen} />
        </Group>
      ))}
    </div>
  );
}

/** The tutorials matching the filters, or why there are none. */
export function FilteredTutorials({ tutorials, onOpen }: { tutorials: readonly Tutorial[]; onOpen(slug: string): void }) {
  if (tutorials.length === 0) {
    return (
      <div data-testid="tutorials-no-match" className="rounded-lg border border-dashed border-border p-6 text-center">
        <p className="text-sm font-medium text-text">{T.noMatch}</p>
        <p className="text-xs text-text-muted">{T.noMatchText}</p>
      </div>
    );
  }
  return <CardGrid tutorials={tutorials} onOpen={onOpen} />;
}
