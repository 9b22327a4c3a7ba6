import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { Bookmark, Check, Copy, ListPlus, RefreshCw, Send, Sparkles, ThumbsUp } from 'lucide-react';
import { Badge, cn } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { copyToClipboard } from '../../app/bridge';
import { getUserDisplayName } from '../../app/lib';
import { useAppStore } from '../../app/navigation';
import { askAI, useActiveOrganisation, useMe, useOrganisations, usePendingAIActions } from '../../app/query';
import { listedProjects, useProjects } from '../../projects';
import { questionBefore, readSavedResponses, taskTitleFrom, toggleSavedResponse, type ChatMessage } from '../assistant_rules';
import { AI_TEXT as T } from './ai_texts';
import { TaskConfirmDialog, type TaskDraft } from './task_confirm_dialog';
import { useTypewriter } from './use_typewriter';

const COPIED_MS = 2000;
let nextId = 0;
const newId = () => `ai-${++nextId}`;

function AssistantText({ text, typed }: { text: string; typed: boolean }) {
  const shown = useTypewriter(text, typed);
  return <p data-testid="ai-answer" className="text-sm whitespace-pre-wrap text-text">{shown}</p>;
}

function IconButton({ label, onClick, disabled, active, children }: { label: string; onClick(): void; disabled?: boolean; active?: boolean; children: React.ReactNode }) {
  return (
    <button type="button" aria-label={label} title={label} aria-pressed={active} onClick={onClick} disabled={disabled}
      className={cn('rounded p-1.5 hover:bg-border/60 disabled:opacity-40', active ? 'text-primary' : 'text-text-muted')}>
      {children}
    </button>
  );
}

/** The view `ai`: a chat with the workspace assistant. */
export function AiPage() {
  const me = useMe();
  const projects = useProjects();
  const pending = usePendingAIActions();
  const activeOrganisationId = useActiveOrganisation().id;
  const organisationName = useOrganisations().data?.find((o) => o.id === activeOrganisationId)?.name;
  const [messages, setMessages] = useState<ChatMessage[]>([]);
  const [typedIds] = useState(() => new Set<string>());
  const [input, setInput] = useState('');
  const [busy, setBusy] = useState(false);
  const [helpful, setHelpful] = useState<Set<string>>(new Set());
  const [saved, setSaved] = useState<string[]>(readSavedResponses);
  const [copied, setCopied] = useState<string | null>(null);
  const [draft, setDraft] = useState<TaskDraft | null>(null);
  const end = useRef<HTMLDivElement>(null);
  const pendingCount = pending.data?.length ?? 0;
  const projectList = listedProjects(projects.data);

  useEffect(() => {
    end.current?.scrollIntoView?.({ block: 'end' });
  }, [messages, busy]);

  const ask = async (question: string) => {
    const text = question.trim();
    if (!text || busy) return;
    setMessages((m) => [...m, { id: newId(), role: 'user', content: text }]);
    setInput('');
    setBusy(true);
    try {
      const answer = await askAI(text);
      const id = newId();
      typedIds.add(id);
      setMessages((m) => [...m, { id, role: 'assistant', content: answer.answer, sources: answer.sources }]);
    } catch (error) {
      setMessages((m) => [...m, { id: newId(), role: 'assistant', content: T.sorry + humanizeError(error, T.failed) }]);
    } finally {
      setBusy(false);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      void ask(input);
    }
  };

  const copy = async (m: ChatMessage) => {
    await copyToClipboard(m.content);
    setCopied(m.id);
    setTimeout(() => setCopied((c) => (c === m.id ? null : c)), COPIED_MS);
  };

  const myInitial = getUserDisplayName(me.data, T.you).charAt(0).toUpperCase();

  return (
    <div data-testid="ai-page" className="flex h-full min-h-0 flex-col">
      <header className="flex shrink-0 items-center gap-3 border-b border-border px-6 py-3">
        <Sparkles aria-hidden className="size-5 text-primary" />
        <h1 className="text-lg font-semibold text-text">{T.title}</h1>
        {pendingCount > 0 && (
          <button type="button" onClick={() => useAppStore.getState().setAiActionsOpen(true)} className="ml-auto">
            <Badge variant="warning">{T.pending(pendingCount)}</Badge>
          </button>
        )}
      </header>
      <div className="min-h-0 flex-1 overflow-y-auto px-6 py-4">
        <div className="mx-auto flex max-w-3xl flex-col gap-4">
          {messages.length === 0 && (
            <div className="flex flex-col items-center gap-4 py-10 text-center">
              <p className="text-sm text-text-muted">{T.empty}</p>
              <div className="flex flex-wrap justify-center gap-2">
                {T.prompts.map((p) => (
                  <button key={p} type="button" onClick={() => void ask(p)} className="rounded-full border border-border px-3 py-1.5 text-xs text-text-secondary hover:bg-border/50">{p}</button>
                ))}
              </div>
            </div>
          )}
          {messages.map((m, index) => (
            <div key={m.id} className={cn('flex gap-3', m.role === 'user' && 'flex-row-reverse')}>
              <span className={cn('flex size-8 shrink-0 items-center justify-center rounded-full text-xs font-semibold', m.role === 'user' ? 'bg-primary text-primary-foreground' : 'bg-border text-text')}>
                {m.role === 'user' ? myInitial : T.ai}
              </span>
              <div className={cn('min-w-0 max-w-[80%] rounded-xl px-4 py-2.5', m.role === 'user' ? 'bg-primary/10' : 'border border-border bg-surface-elevated')}>
                {m.role === 'user' ? <p className="text-sm whitespace-pre-wrap text-text">{m.content}</p> : <AssistantText text={m.content} typed={typedIds.has(m.id)} />}
                {m.role === 'assistant' && (m.sources?.length ?? 0) > 0 && (
                  <div className="mt-2 flex flex-wrap gap-1 text-xs text-text-muted">
                    {T.sources}: {m.sources!.map((s) => <Badge key={`${s.resourceType}:${s.resourceId}`} variant="secondary">{s.title}</Badge>)}
                  </div>
                )}
                {m.role === 'assistant' && (
                  <div className="mt-1 flex gap-0.5">
                    <IconButton label={T.helpful} active={helpful.has(m.id)} onClick={() => setHelpful((h) => { const n = new Set(h); if (n.has(m.id)) n.delete(m.id); else n.add(m.id); return n; })}><ThumbsUp className="size-3.5" /></IconButton>
                    <IconButton label={T.copy} onClick={() => void copy(m)}>{copied === m.id ? <Check className="size-3.5" /> : <Copy className="size-3.5" />}</IconButton>
                    <IconButton label={T.regenerate} disabled={busy} onClick={() => { const q = questionBefore(messages, index); if (q) void ask(q); }}><RefreshCw className="size-3.5" /></IconButton>
                    <IconButton label={T.save} active={saved.includes(m.content)} onClick={() => setSaved(toggleSavedResponse(m.content))}><Bookmark className="size-3.5" /></IconButton>
                    {projectList.length > 0 && (
                      <IconButton label={T.createTask} onClick={() => setDraft({ title: taskTitleFrom(m.content), description: m.content })}><ListPlus className="size-3.5" /></IconButton>
                    )}
                  </div>
                )}
              </div>
            </div>
          ))}
          {busy && <p role="status" className="text-sm text-text-muted">{T.thinking}</p>}
          <div ref={end} />
        </div>
      </div>
      <div className="shrink-0 border-t border-border px-6 py-3">
        <div className="mx-auto flex max-w-3xl items-end gap-2">
          <textarea
            aria-label={T.placeholder}
            placeholder={T.placeholder}
            rows={2}
            value={input}
            onChange={(e) => setInput(e.target.value)}
            onKeyDown={onKeyDown}
            className="min-h-11 flex-1 resize-none rounded-lg border border-border bg-surface px-3 py-2 text-sm text-text outline-none focus:border-primary"
          />
          <button type="button" aria-label={T.send} disabled={busy || !input.trim()} onClick={() => void ask(input)}
            className="flex size-10 items-center justify-center rounded-lg bg-primary text-primary-foreground disabled:opacity-50">
            <Send aria-hidden className="size-4" />
          </button>
        </div>
      </div>
      <TaskConfirmDialog draft={draft} projects={projectList} organisationName={organisationName} onClose={() => setDraft(null)} />
    </div>
  );
}
