// "Agent": start, follow and cancel agent runs; the list and the selected run poll while active.
import { useEffect, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { codeKeys } from '../keys';
import { Ban, Check, CircleDot, Loader2, SkipForward, X } from 'lucide-react';
import { Button, cn } from '@zentrova-one/ui';
import { agentStatusLabel, isActiveAgentRun } from '../lib/agent_runs';
import { useCancelCodeAgentRun, useCodeAgentRun, useCodeAgentRuns, useCreateCodeAgentRun } from '../run_queries';
import type { CodeTaskLink } from '../types';

export const AGENT_TEXT = {
  newRun: 'New agent run',
  placeholder: 'Describe the change, e.g. “Implement password reset using the existing mail service”',
  noTask: 'No linked task',
  createPr: 'Create branch + pull request',
  run: 'Run agent',
  loadingRun: 'Loading run…',
  cancel: 'Cancel',
  working: 'Working…',
  runs: 'Runs',
  loading: 'Loading…',
  files: (n: number) => `${n} ${n === 1 ? 'file' : 'files'}`,
  pr: 'PR',
  none: 'No agent runs yet. Describe a task above — the agent plans, edits, runs checks and can open a PR for review.',
} as const;
const T = AGENT_TEXT;

export function AgentRunsPanel({ workspaceId, canWrite, taskLinks, onOpenFile }: { workspaceId: string; canWrite: boolean; taskLinks: CodeTaskLink[]; onOpenFile(path: string): void }) {
  const [prompt, setPrompt] = useState('');
  const [taskId, setTaskId] = useState('');
  const [createPr, setCreatePr] = useState(true);
  const [selected, setSelected] = useState<string | null>(null);
  const runs = useCodeAgentRuns(workspaceId);
  const run = useCodeAgentRun(workspaceId, selected);
  const create = useCreateCodeAgentRun(workspaceId);
  const cancel = useCancelCodeAgentRun(workspaceId);
  const submit = () =>
    create.mutate({ prompt: prompt.trim(), ...(taskId ? { taskId } : {}), createPr }, { onSuccess: (r) => { setPrompt(''); setSelected(r.id); } });
  const r = run.data;
  // The list polls on its own clock; when the followed run ends, the list learns it at once.
  const client = useQueryClient();
  const finished = r ? !isActiveAgentRun(r.status) : false;
  useEffect(() => {
    if (finished) void client.invalidateQueries({ queryKey: codeKeys.agentRuns(workspaceId), exact: true });
  }, [finished, client, workspaceId]);
  return (
    <div className="flex flex-col gap-4 p-3 text-sm" data-testid="agent-runs-panel">
      <section className="flex flex-col gap-2">
        <h3 className="text-xs font-semibold">{T.newRun}</h3>
        <textarea disabled={!canWrite} className="min-h-16 rounded-md border border-border bg-surface p-2 text-xs" value={prompt} placeholder={T.placeholder} onChange={(e) => setPrompt(e.target.value)} />
        <select disabled={!canWrite} aria-label="Task" className="h-8 rounded border border-border bg-surface px-1 text-xs" value={taskId} onChange={(e) => setTaskId(e.target.value)}>
          <option value="">{T.noTask}</option>
          {taskLinks.map((t) => <option key={t.id} value={t.taskId}>{(t.taskTitle || t.taskId).slice(0, 60)}</option>)}
        </select>
        <label className="flex items-center gap-2 text-xs"><input type="checkbox" disabled={!canWrite} checked={createPr} onChange={(e) => setCreatePr(e.target.checked)} />{T.createPr}</label>
        <Button size="sm" disabled={!canWrite || create.isPending || !prompt.trim()} onClick={submit}>{T.run}</Button>
      </section>
      {selected && (
        <section className="flex flex-col gap-1 rounded border border-border p-2 text-xs" data-testid="agent-run">
          {!r ? <p className="text-text-muted">{T.loadingRun}</p> : (
            <>
              <div className="flex items-center gap-2">
                <span className="flex-1 font-semibold" data-testid="agent-run-status">{agentStatusLabel(r.status)}{r.branch ? ` · ${r.branch}` : ''}</span>
                {isActiveAgentRun(r.status) && <Button size="sm" variant="secondary" disabled={cancel.isPending} onClick={() => cancel.mutate(r.id)}>{T.cancel}</Button>}
              </div>
              {r.error && <p className="text-error">{r.error}</p>}
              <ul className="flex flex-col gap-1">
                {(r.steps ?? []).map((s) => {
                  const path = typeof s.metadata?.path === 'string' ? s.metadata.path : null;
                  return (
                    <li key={s.id} className="flex items-start gap-1">
                      {s.status === 'failed' ? <X className="size-3.5 text-error" /> : s.status === 'skipped' ? <SkipForward className="size-3.5 text-text-muted" /> : s.status === 'running' ? <Loader2 className="size-3.5 animate-spin" /> : <Check className="size-3.5 text-success" />}
                      <span>
                        {path ? <button type="button" className="font-medium hover:underline" onClick={() => onOpenFile(path)}>{s.title}</button> : <span className="font-medium">{s.title}</span>}
                        {s.detail && <span className="block text-text-muted">{s.detail}</span>}
                      </span>
                    </li>
                  );
                })}
              </ul>
              {isActiveAgentRun(r.status) && <p className="text-text-muted">{T.working}</p>}
              {r.summary && <p>{r.summary}</p>}
            </>
          )}
        </section>
      )}
      <section className="flex flex-col gap-1">
        <h3 className="text-xs font-semibold">{T.runs}</h3>
        {runs.isLoading ? <p className="text-xs text-text-muted">{T.loading}</p> : (runs.data ?? []).length === 0 ? <p className="text-xs text-text-muted">{T.none}</p> : (
          <ul className="flex flex-col gap-1">
            {runs.data!.map((x) => (
              <li key={x.id}>
                <button type="button" onClick={() => setSelected(x.id)} className={cn('flex w-full items-start gap-2 rounded border px-2 py-1 text-left text-xs', selected === x.id ? 'border-primary' : 'border-border')}>
                  {isActiveAgentRun(x.status) ? <Loader2 className="size-3.5 animate-spin" /> : x.status === 'completed' ? <Check className="size-3.5 text-success" /> : x.status === 'failed' ? <X className="size-3.5 text-error" /> : x.status === 'cancelled' ? <Ban className="size-3.5 text-text-muted" /> : <CircleDot className="size-3.5" />}
                  <span className="min-w-0 flex-1">
                    <span className="block truncate">{x.prompt}</span>
                    <span className="text-text-muted">{`${agentStatusLabel(x.status)} · ${T.files(x.filesChanged ?? 0)}`}</span>
                  </span>
                  {x.pullRequestId && <span className="rounded bg-primary/10 px-1 text-[10px] text-primary">{T.pr}</span>}
                </button>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
