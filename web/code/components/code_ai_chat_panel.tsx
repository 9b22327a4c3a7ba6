// "AI Assistant": questions about the codebase or the open file, and quick actions.
import { useState } from 'react';
import { Send, X } from 'lucide-react';
import { Button, cn } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { useAssistCodeWorkspace } from '../run_queries';
import type { CodeAssistResult } from '../types';
import { AiAnswerView, ContextFiles } from './ai_answer_view';

export const CHAT_TEXT = {
  title: 'AI Assistant',
  codebase: 'Codebase',
  file: 'File',
  placeholder: 'Ask about this codebase…',
  send: 'Send',
  thinking: 'Thinking…',
  dismiss: 'Dismiss answer',
  actions: [['explain', 'Explain'], ['fix', 'Fix'], ['refactor', 'Refactor'], ['tests', 'Generate tests']] as const,
} as const;
const T = CHAT_TEXT;

export function CodeAiChatPanel({ workspaceId, activePath, onOpenFile }: { workspaceId: string; activePath: string | null; onOpenFile(path: string): void }) {
  const [scope, setScope] = useState<'codebase' | 'file'>('codebase');
  const [text, setText] = useState('');
  const [answer, setAnswer] = useState<CodeAssistResult | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const assist = useAssistCodeWorkspace(workspaceId);
  const path = scope === 'file' && activePath ? { path: activePath } : {};
  const run = (body: { action: string; path?: string; prompt?: string }) => {
    setFailure(null);
    assist.mutate(body, { onSuccess: setAnswer, onError: (e) => setFailure(humanizeError(e)) });
  };
  const send = () => {
    if (!text.trim() || assist.isPending) return;
    run({ action: 'ask', ...path, prompt: text.trim() });
    setText('');
  };
  const quickDisabled = assist.isPending || (scope === 'file' && !activePath);
  return (
    <section className="flex flex-col gap-2 border-t border-border p-3 text-sm" data-testid="code-ai-chat">
      <div className="flex items-center gap-2">
        <h3 className="flex-1 text-xs font-semibold">{T.title}</h3>
        <div className="flex rounded border border-border text-[11px]">
          {(['codebase', 'file'] as const).map((s) => (
            <button key={s} type="button" aria-pressed={scope === s} onClick={() => setScope(s)} className={cn('px-2 py-0.5', scope === s && 'bg-primary/10 text-primary')}>{s === 'codebase' ? T.codebase : T.file}</button>
          ))}
        </div>
      </div>
      <div className="flex flex-wrap gap-1">
        {T.actions.map(([action, label]) => (
          <Button key={action} size="sm" variant="secondary" className="h-7" disabled={quickDisabled}
            onClick={() => run({ action, ...path, ...(text.trim() ? { prompt: text.trim() } : {}) })}>{label}</Button>
        ))}
      </div>
      <form className="flex gap-1" onSubmit={(e) => { e.preventDefault(); send(); }}>
        <input aria-label={T.placeholder} value={text} placeholder={T.placeholder} onChange={(e) => setText(e.target.value)} className="h-8 min-w-0 flex-1 rounded-md border border-border bg-surface px-2 text-xs" />
        <Button size="sm" type="submit" aria-label={T.send} disabled={assist.isPending || !text.trim()}><Send /></Button>
      </form>
      {assist.isPending && <p className="text-xs text-text-muted">{T.thinking}</p>}
      {failure && <p className="text-xs text-error" role="alert">{failure}</p>}
      {answer && !assist.isPending && (
        <div className="flex max-h-64 flex-col gap-2 overflow-y-auto rounded border border-border p-2">
          <div className="flex items-center text-xs text-text-muted">
            <span className="flex-1">{`${answer.action} · ${answer.model || 'ai'}`}</span>
            <Button size="icon" variant="ghost" className="size-6" aria-label={T.dismiss} onClick={() => setAnswer(null)}><X /></Button>
          </div>
          <AiAnswerView answer={answer.result} />
          <ContextFiles files={answer.contextFiles} onOpen={onOpenFile} />
        </div>
      )}
    </section>
  );
}
