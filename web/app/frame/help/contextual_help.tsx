import { useEffect, useMemo, useRef, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { HelpCircle, X } from 'lucide-react';
import { Button, Input, toastError } from '@zentrova-one/ui';
import { useAppStore } from '../../navigation';
import { askTutorialAssistant, type Tutorial } from './api';
import { helpModuleForView, MODULE_LABELS } from './help_rules';
import { requestTutorial } from './open_tutorial';
import { useTutorialCatalog } from './queries';
import { launchGuidedTour } from './tour_launch';

export const CONTEXTUAL_HELP_TEXT = {
  menu: 'Contextual help',
  title: 'Help for this screen',
  search: 'Search guides…',
  empty: 'No guides match. Try a broader search or ask below.',
  close: 'Close help',
  ask: 'Ask Zentrova One…',
  askButton: 'Ask',
  minutes: (n: number) => `${n} min`,
  tourFailed: 'Couldn\'t open this guided tour.',
};
const T = CONTEXTUAL_HELP_TEXT;
const LISTED = 8;

/** Opens a tutorial in the help centre. */
export function openTutorialInHelp(slug: string): void {
  const store = useAppStore.getState();
  store.setActiveView('help', { helpTab: 'tutorials' });
  requestTutorial(slug);
}

/** The header's help menu: guides of the current screen first, and a question box. */
export function ContextualHelp() {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const [question, setQuestion] = useState('');
  const [answer, setAnswer] = useState<{ answer: string; citations: Array<{ slug: string; title: string }> } | null>(null);
  const view = useAppStore((s) => s.activeView);
  const box = useRef<HTMLDivElement>(null);
  const client = useQueryClient();
  const catalog = useTutorialCatalog(open);
  const moduleId = helpModuleForView(view);

  useEffect(() => {
    if (!open) return;
    const onDown = (e: MouseEvent) => box.current && !box.current.contains(e.target as Node) && setOpen(false);
    const onKey = (e: KeyboardEvent) => e.key === 'Escape' && setOpen(false);
    document.addEventListener('mousedown', onDown);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onDown);
      document.removeEventListener('keydown', onKey);
    };
  }, [open]);

  const guides = useMemo(() => {
    const needle = search.trim().toLowerCase();
    const list = (catalog.data?.tutorials ?? []).filter((t) => !needle || `${t.title}\n${t.description}`.toLowerCase().includes(needle));
    return [...list.filter((t) => t.moduleId === moduleId), ...list.filter((t) => t.moduleId !== moduleId)].slice(0, LISTED);
  }, [catalog.data, search, moduleId]);

  const choose = (slug: string) => {
    setOpen(false);
    openTutorialInHelp(slug);
  };
  // A guided tour runs in place, over the current screen; anything else opens in the help centre.
  const chooseGuide = (t: Tutorial) => {
    if (t.type !== 'walkthrough') return choose(t.slug);
    setOpen(false);
    launchGuidedTour(t.slug, client).catch((error) => toastError(error, T.tourFailed));
  };

  return (
    <div ref={box} className="relative">
      <button type="button" aria-label={T.menu} aria-expanded={open} onClick={() => setOpen((v) => !v)} className="rounded-md p-2 text-text-secondary hover:bg-border/50">
        <HelpCircle aria-hidden className="size-4" />
      </button>
      {open && (
        <div data-testid="contextual-help" className="absolute top-10 right-0 z-40 flex w-80 flex-col gap-2 rounded-lg border border-border bg-surface-elevated p-3 shadow-xl">
          <div className="flex items-center justify-between">
            <h2 className="text-sm font-semibold text-text">{T.title}</h2>
            <button type="button" aria-label={T.close} onClick={() => setOpen(false)} className="rounded p-1 text-text-muted hover:bg-border/60"><X aria-hidden className="size-4" /></button>
          </div>
          <Input aria-label={T.search} placeholder={T.search} value={search} onChange={(e) => setSearch(e.target.value)} />
          <ul className="flex max-h-64 flex-col overflow-y-auto">
            {catalog.isSuccess && guides.length === 0 && <li className="p-2 text-xs text-text-muted">{T.empty}</li>}
            {guides.map((t) => (
              <li key={t.id}>
                <button type="button" onClick={() => chooseGuide(t)} className="w-full rounded-md px-2 py-1.5 text-left hover:bg-border/50">
                  <span className="block truncate text-sm text-text">{t.title}</span>
                  <span className="block text-xs text-text-muted">{MODULE_LABELS[t.moduleId] ?? t.moduleId} · {T.minutes(t.estimatedMinutes)}</span>
                </button>
              </li>
            ))}
          </ul>
          <form className="flex gap-2 border-t border-border pt-2" onSubmit={(e) => { e.preventDefault(); if (question.trim()) askTutorialAssistant(question.trim(), moduleId).then(setAnswer, () => setAnswer(null)); }}>
            <Input aria-label={T.ask} placeholder={T.ask} value={question} onChange={(e) => setQuestion(e.target.value)} />
            <Button type="submit" size="sm">{T.askButton}</Button>
          </form>
          {answer && (
            <div className="text-xs text-text-secondary">
              <p>{answer.answer}</p>
              {answer.citations.slice(0, 3).map((c) => <button key={c.slug} type="button" onClick={() => choose(c.slug)} className="mr-2 text-primary hover:underline">{c.title}</button>)}
            </div>
          )}
        </div>
      )}
    </div>
  );
}
