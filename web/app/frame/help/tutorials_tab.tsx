import { useEffect, useMemo, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { Badge, Button, Input } from '@zentrova-one/ui';
import { useActiveOrganisationKey } from '../../query/use_active_organisation';
import { askTutorialAssistant, getTutorialCatalog, type Tutorial } from './api';
import { filterTutorials, MODULE_LABELS, NO_FILTERS, TYPE_LABELS, tutorialAction, type TutorialFilters } from './help_rules';
import { OPEN_TUTORIAL_EVENT, takePendingTutorial } from './open_tutorial';
import { TutorialDialog } from './tutorial_dialog';

export const TUTORIALS_TEXT = {
  failed: "Couldn't load your tutorials right now. Check your connection and try again.",
  title: 'Learn Zentrova One',
  subtitle: 'Everything you need to work confidently, tailored to your role.',
  member: 'Member',
  ask: 'Ask Zentrova One',
  askField: 'How do I…',
  askButton: 'Ask',
  askFailed: "The assistant couldn't answer right now. Try rephrasing or pick a guide below.",
  prompts: ['How do I apply for leave?', 'How do I schedule a meeting?', 'Where can I find my payslip?', 'How do I assign a task?'],
  progress: 'Your progress',
  complete: (c: number, t: number) => `${c} of ${t} complete`,
  counts: (i: number, n: number) => `${i} in progress · ${n} not started`,
  search: 'Search tutorials…',
  allModules: 'All modules',
  allTypes: 'All types',
  statuses: [['', 'All'], ['not_started', 'Not started'], ['in_progress', 'In progress'], ['completed', 'Completed']] as const,
  noMatch: 'No tutorials match your filters.',
  noMatchText: 'Try a different search — or ask the assistant above.',
  minutes: (type: string, m: number) => `${type} · ${m} min`,
  done: 'Done',
  inProgress: 'In progress',
};
const T = TUTORIALS_TEXT;

function Card({ tutorial, onOpen }: { tutorial: Tutorial; onOpen(): void }) {
  return (
    <li className="flex flex-col gap-1.5 rounded-lg border border-border bg-surface-elevated p-3">
      <div className="flex items-center gap-2">
        <span className="flex-1 font-medium text-text">{tutorial.title}</span>
        {tutorial.status === 'completed' && <Badge variant="success">{T.done}</Badge>}
        {tutorial.status === 'in_progress' && <Badge variant="secondary">{T.inProgress}</Badge>}
      </div>
      <p className="text-sm text-text-secondary">{tutorial.description}</p>
      <div className="flex items-center gap-2 text-xs text-text-muted">
        <span className="flex-1">{MODULE_LABELS[tutorial.moduleId] ?? tutorial.moduleId} · {T.minutes(TYPE_LABELS[tutorial.type] ?? tutorial.type, tutorial.estimatedMinutes)}</span>
        <Button size="sm" variant="secondary" onClick={onOpen}>{tutorialAction(tutorial)}</Button>
      </div>
    </li>
  );
}

/** The help centre's tutorials: progress, the assistant and the catalogue of the member's role. */
export function TutorialsTab({ moduleId, organisationName }: { moduleId: string; organisationName?: string }) {
  const org = useActiveOrganisationKey();
  const catalog = useQuery({ queryKey: ['tutorials', 'catalog', org], queryFn: getTutorialCatalog, staleTime: 60_000 });
  const [filters, setFilters] = useState<TutorialFilters>(NO_FILTERS);
  const [question, setQuestion] = useState('');
  const [answer, setAnswer] = useState<{ answer: string; citations: Array<{ slug: string; title: string }> } | null>(null);
  const [askError, setAskError] = useState(false);
  const [open, setOpen] = useState<string | null>(takePendingTutorial);

  useEffect(() => {
    const onOpen = (event: Event) => {
      const slug = (event as CustomEvent<{ slug?: string }>).detail?.slug;
      if (slug) {
        takePendingTutorial();
        setOpen(slug);
      }
    };
    window.addEventListener(OPEN_TUTORIAL_EVENT, onOpen);
    return () => window.removeEventListener(OPEN_TUTORIAL_EVENT, onOpen);
  }, []);

  const tutorials = catalog.data?.tutorials ?? [];
  const shown = useMemo(() => filterTutorials(tutorials, filters), [tutorials, filters]);
  const ask = async (text: string) => {
    if (text.trim().length < 3) return;
    setAskError(false);
    try {
      setAnswer(await askTutorialAssistant(text.trim(), moduleId));
    } catch {
      setAskError(true);
    }
  };

  if (catalog.isPending) return <div role="status" className="mx-auto size-6 animate-spin rounded-full border-2 border-primary border-t-transparent" />;
  if (catalog.isError) return <p className="text-sm text-error">{T.failed}</p>;
  const counts = catalog.data.context.counts;
  const percent = counts.total ? Math.round((counts.completed / counts.total) * 100) : 0;

  return (
    <div className="flex flex-col gap-5">
      <header>
        <h2 className="text-xl font-semibold text-text">{T.title}</h2>
        <p className="text-sm text-text-secondary">{T.subtitle}</p>
        <div className="mt-2 flex flex-wrap gap-1.5">
          <Badge>{catalog.data.context.roleName || T.member}</Badge>
          {organisationName && <Badge variant="secondary">{organisationName}</Badge>}
          {catalog.data.context.modules.map((m) => <Badge key={m} variant="secondary">{MODULE_LABELS[m] ?? m}</Badge>)}
        </div>
      </header>
      <div className="grid gap-4 md:grid-cols-2">
        <section className="rounded-lg border border-border bg-surface-elevated p-4">
          <h3 className="mb-2 font-semibold text-text">{T.ask}</h3>
          <form className="flex gap-2" onSubmit={(e) => { e.preventDefault(); void ask(question); }}>
            <Input aria-label={T.askField} placeholder={T.askField} value={question} onChange={(e) => setQuestion(e.target.value)} />
            <Button type="submit" disabled={question.trim().length < 3}>{T.askButton}</Button>
          </form>
          {!answer && !askError && (
            <div className="mt-2 flex flex-wrap gap-1.5">
              {T.prompts.map((p) => <button key={p} type="button" onClick={() => { setQuestion(p); void ask(p); }} className="rounded-full border border-border px-2.5 py-1 text-xs text-text-secondary hover:bg-border/50">{p}</button>)}
            </div>
          )}
          {askError && <p className="mt-2 text-sm text-error">{T.askFailed}</p>}
          {answer && (
            <div data-testid="tutorial-answer" className="mt-3 text-sm">
              <p className="text-text">{answer.answer}</p>
              <div className="mt-1 flex flex-wrap gap-2">{answer.citations.slice(0, 3).map((c) => <button key={c.slug} type="button" onClick={() => setOpen(c.slug)} className="text-primary hover:underline">{c.title}</button>)}</div>
            </div>
          )}
        </section>
        <section className="rounded-lg border border-border bg-surface-elevated p-4">
          <h3 className="font-semibold text-text">{T.progress}</h3>
          <p className="mt-1 text-3xl font-semibold text-primary">{percent}%</p>
          <p className="text-sm text-text-secondary">{T.complete(counts.completed, counts.total)}</p>
          <p className="text-xs text-text-muted">{T.counts(counts.inProgress, counts.notStarted)}</p>
        </section>
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <Input aria-label={T.search} placeholder={T.search} value={filters.search} onChange={(e) => setFilters({ ...filters, search: e.target.value })} className="max-w-xs" />
        <select aria-label={T.allModules} value={filters.moduleId} onChange={(e) => setFilters({ ...filters, moduleId: e.target.value })} className="rounded-md border border-border bg-surface px-2 py-1.5 text-sm">
          <option value="">{T.allModules}</option>
          {Object.entries(MODULE_LABELS).map(([id, label]) => <option key={id} value={id}>{label}</option>)}
        </select>
        <select aria-label={T.allTypes} value={filters.type} onChange={(e) => setFilters({ ...filters, type: e.target.value })} className="rounded-md border border-border bg-surface px-2 py-1.5 text-sm">
          <option value="">{T.allTypes}</option>
          {Object.entries(TYPE_LABELS).map(([id, label]) => <option key={id} value={id}>{label}</option>)}
        </select>
        {T.statuses.map(([value, label]) => (
          <button key={label} type="button" aria-pressed={filters.status === value} onClick={() => setFilters({ ...filters, status: value })}
            className={`rounded-full px-2.5 py-1 text-xs ${filters.status === value ? 'bg-primary text-primary-foreground' : 'border border-border text-text-secondary'}`}>{label}</button>
        ))}
      </div>
      {shown.length === 0 ? (
        <div className="text-center"><p className="text-sm font-medium text-text">{T.noMatch}</p><p className="text-xs text-text-muted">{T.noMatchText}</p></div>
      ) : (
        <ul className="grid gap-3 md:grid-cols-2 xl:grid-cols-3">{shown.map((t) => <Card key={t.id} tutorial={t} onOpen={() => setOpen(t.slug)} />)}</ul>
      )}
      <TutorialDialog slug={open} onClose={() => setOpen(null)} />
    </div>
  );
}
