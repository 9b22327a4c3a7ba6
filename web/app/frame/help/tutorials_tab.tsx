import { useEffect, useMemo, useState } from 'react';
import { Badge, Button, Input } from '@zentrova-one/ui';
import { askTutorialAssistant } from './api';
import { useTutorialCatalog } from './queries';
import { filterTutorials, MODULE_LABELS, NO_FILTERS, TYPE_LABELS, type TutorialFilters } from './help_rules';
import { LearningCards, ProgressCard } from './learning_cards';
import { OPEN_TUTORIAL_EVENT, takePendingTutorial } from './open_tutorial';
import { FilteredTutorials, TutorialGroups } from './tutorial_catalogue';
import { TutorialDialog } from './tutorial_dialog';
import { hasFilters } from './tutorial_selection';
import { useNoResultsReport } from './use_no_results_report';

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
  search: 'Search tutorials…',
  allModules: 'All modules',
  allTypes: 'All types',
  statuses: [['', 'All'], ['not_started', 'Not started'], ['in_progress', 'In progress'], ['completed', 'Completed']] as const,
};
const T = TUTORIALS_TEXT;

/** The help centre's tutorials: progress, the assistant and the catalogue of the member's role. */
export function TutorialsTab({ moduleId, organisationName, firstName = '' }: { moduleId: string; organisationName?: string; firstName?: string }) {
  const catalog = useTutorialCatalog();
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

  const tutorials = useMemo(() => catalog.data?.tutorials ?? [], [catalog.data]);
  const shown = useMemo(() => filterTutorials(tutorials, filters), [tutorials, filters]);
  const searched = useMemo(() => filterTutorials(tutorials, { ...NO_FILTERS, search: filters.search }).length, [tutorials, filters.search]);
  useNoResultsReport(filters.search, searched);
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
        <ProgressCard counts={catalog.data.context.counts} firstName={firstName} />
      </div>
      <LearningCards tutorials={tutorials} onOpen={setOpen} />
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
      {hasFilters(filters) ? <FilteredTutorials tutorials={shown} onOpen={setOpen} /> : <TutorialGroups tutorials={tutorials} onOpen={setOpen} />}
      <TutorialDialog slug={open} onClose={() => setOpen(null)} />
    </div>
  );
}
