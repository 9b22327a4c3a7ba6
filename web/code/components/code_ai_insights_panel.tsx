// "AI Insights": the index, one-click actions on the open file, free questions and what breaks when a file or symbol changes.
import { useState } from 'react';
import { Copy, Loader2, RefreshCw } from 'lucide-react';
import { Button, Input } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { copyToClipboard } from '../../app/bridge';
import { impactTarget } from '../lib/ai_answer';
import { useAssistCodeWorkspace, useCodeImpact, useCodeIndexStatus, useReindexCodeWorkspace } from '../run_queries';
import type { CodeAssistResult, CodeImpact } from '../types';
import { AiAnswerView, ContextFiles } from './ai_answer_view';

export const INSIGHTS_ACTIONS = [
  ['explain', 'Explain'], ['fix', 'Fix'], ['refactor', 'Refactor'], ['tests', 'Tests'], ['bugs', 'Find bugs'], ['optimize', 'Optimize'], ['document', 'Document'],
] as const;

export const INSIGHTS_TEXT = {
  indexed: (files: number, symbols: number) => `Indexed ${files} files · ${symbols} symbols`,
  notIndexed: 'Not indexed yet',
  index: 'Index',
  actions: 'Actions',
  noFile: 'no file open',
  ask: 'Ask',
  askPlaceholder: 'How does retry work here? Where is auth enforced?',
  askAi: 'Ask AI',
  impact: 'What breaks if I change…',
  impactPlaceholder: 'path or symbol',
  check: 'Check',
  thinking: 'Thinking…',
  copy: 'Copy',
  changing: 'Changing',
  symbols: 'Symbols',
  dependents: (n: number, more: boolean) => `Dependents (${n}${more ? '+' : ''})`,
  safe: 'Nothing imports this — safe to change.',
  tests: 'Tests at risk',
} as const;
const T = INSIGHTS_TEXT;

type Shown = { kind: 'assist'; result: CodeAssistResult } | { kind: 'impact'; impact: CodeImpact };

export function CodeAiInsightsPanel({ workspaceId, activePath, onOpenFile }: { workspaceId: string; activePath: string | null; onOpenFile(path: string): void }) {
  const index = useCodeIndexStatus(workspaceId);
  const reindex = useReindexCodeWorkspace(workspaceId);
  const assist = useAssistCodeWorkspace(workspaceId);
  const impact = useCodeImpact(workspaceId);
  const [ask, setAsk] = useState('');
  const [target, setTarget] = useState('');
  const [shown, setShown] = useState<Shown | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const fail = (e: unknown) => setFailure(humanizeError(e));

  const runAssist = (body: { action: string; path?: string; prompt?: string }) => {
    setFailure(null);
    assist.mutate(body, { onSuccess: (result) => setShown({ kind: 'assist', result }), onError: fail });
  };
  const runImpact = () => {
    const t = target.trim() || activePath;
    if (!t || assist.isPending) return;
    setFailure(null);
    impact.mutate(impactTarget(t), { onSuccess: (result) => setShown({ kind: 'impact', impact: result }), onError: fail });
  };
  const status = index.data;

  return (
    <div className="flex flex-col gap-4 p-3 text-sm" data-testid="code-ai-insights">
      <div className="flex items-center gap-2 text-xs">
        <span className="flex-1 text-text-muted">{status ? T.indexed(status.fileCount ?? 0, status.symbolCount ?? 0) : T.notIndexed}</span>
        <Button size="sm" variant="secondary" disabled={reindex.isPending} onClick={() => reindex.mutate()}>
          {reindex.isPending ? <Loader2 className="animate-spin" /> : <RefreshCw />}{T.index}
        </Button>
      </div>
      <section className="flex flex-col gap-1">
        <p className="text-xs font-semibold">{T.actions} <span className="font-mono font-normal text-text-muted">{activePath ?? T.noFile}</span></p>
        <div className="flex flex-wrap gap-1">
          {INSIGHTS_ACTIONS.map(([action, label]) => (
            <Button key={action} size="sm" variant="secondary" disabled={!activePath || assist.isPending}
              onClick={() => runAssist({ action, path: activePath!, ...(ask.trim() ? { prompt: ask } : {}) })}>{label}</Button>
          ))}
        </div>
      </section>
      <section className="flex flex-col gap-1">
        <p className="text-xs font-semibold">{T.ask}</p>
        <textarea className="min-h-16 rounded-md border border-border bg-surface p-2 text-xs" value={ask} placeholder={T.askPlaceholder} onChange={(e) => setAsk(e.target.value)} />
        <Button size="sm" disabled={assist.isPending || !ask.trim()} onClick={() => runAssist({ action: 'ask', ...(activePath ? { path: activePath } : {}), prompt: ask })}>{T.askAi}</Button>
      </section>
      <section className="flex flex-col gap-1">
        <p className="text-xs font-semibold">{T.impact}</p>
        <div className="flex gap-1">
          <Input className="h-8 text-xs" value={target} placeholder={activePath ?? T.impactPlaceholder} onChange={(e) => setTarget(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && runImpact()} />
          <Button size="sm" variant="secondary" disabled={assist.isPending} onClick={runImpact}>{T.check}</Button>
        </div>
      </section>
      {assist.isPending && <p className="text-xs text-text-muted">{T.thinking}</p>}
      {failure && <p className="text-xs text-error" role="alert">{failure}</p>}
      {shown?.kind === 'assist' && (
        <section className="flex flex-col gap-2 rounded border border-border p-2">
          <div className="flex items-center text-xs text-text-muted">
            <span className="flex-1">{`${shown.result.action} · ${shown.result.model || 'ai'}`}</span>
            <Button size="sm" variant="ghost" onClick={() => void copyToClipboard(shown.result.result)}><Copy />{T.copy}</Button>
          </div>
          <AiAnswerView answer={shown.result.result} />
          <ContextFiles files={shown.result.contextFiles} onOpen={onOpenFile} />
        </section>
      )}
      {shown?.kind === 'impact' && <ImpactView impact={shown.impact} onOpen={onOpenFile} />}
    </div>
  );
}

function ImpactView({ impact, onOpen }: { impact: CodeImpact; onOpen(path: string): void }) {
  return (
    <section className="flex flex-col gap-2 rounded border border-border p-2 text-xs" data-testid="code-impact">
      <p><span className="font-semibold">{T.changing}</span> <span className="font-mono">{impact.roots.join(', ')}</span></p>
      <div>
        <p className="font-semibold">{T.symbols}</p>
        {impact.symbols.slice(0, 8).map((s, i) => <p key={i} className="font-mono">{`${s.kind} ${s.name}${s.startLine ? ` · L${s.startLine}` : ''}`}</p>)}
      </div>
      <div>
        <p className="font-semibold">{T.dependents(impact.dependents.length, impact.truncated)}</p>
        {impact.dependents.length === 0 ? <p className="text-text-muted">{T.safe}</p> : impact.dependents.slice(0, 30).map((d) => (
          <button key={d.path} type="button" className="block font-mono hover:underline" onClick={() => onOpen(d.path)}>{`${'·'.repeat(d.depth)} ${d.path}`}</button>
        ))}
      </div>
      {impact.tests.length > 0 && (
        <div>
          <p className="font-semibold">{T.tests}</p>
          {impact.tests.map((t) => <button key={t} type="button" className="block font-mono hover:underline" onClick={() => onOpen(t)}>{t}</button>)}
        </div>
      )}
      <ContextFiles files={impact.roots} onOpen={onOpen} />
    </section>
  );
}
