// The bottom panel: terminal sessions with a command line and standard input, test runs, all runs, problems and a debug console.
import { useEffect, useMemo, useRef, useState, useSyncExternalStore, type KeyboardEvent } from 'react';
import { AlertCircle, AlertTriangle, Bug, CheckCircle2, Hammer, Info, Loader2, Plus, Play, Sparkles, Square, TerminalSquare, X } from 'lucide-react';
import { Button, cn } from '@zentrova-one/ui';
import type { CodeOutputBuffers } from '../lib/output_buffers';
import {
  currentRun, debugRun, DEFAULT_COMMANDS, historyDown, historyUp, isActiveExecution, KIND_LABELS, newSession, runsOfSession,
  type CodeTerminalSession, type HistoryState,
} from '../lib/terminal_sessions';
import { useCancelCodeExecution, useCodeExecutions, useCreateCodeExecution, useSendCodeExecutionInput } from '../run_queries';
import type { CodeExecution, CodeExecutionKind, CodeProblem } from '../types';
import { TerminalOutput } from './terminal_output';

export const TERMINAL_TEXT = {
  tabs: { terminal: 'Terminal', tests: 'Tests', problems: 'Problems', output: 'Output', debug: 'Debug Console' },
  passed: (n: number) => `${n} passed`,
  running: 'running',
  session: 'Terminal session',
  newTerminal: 'New terminal',
  close: 'Close panel',
  empty: ['Sandboxed shell — commands run in an isolated container on a snapshot of this workspace. Try ', 'ls', ' or ', 'node --version', '.'],
  kind: 'Kind',
  stdin: 'send to stdin…',
  command: 'type a command — runs in the sandbox',
  readOnly: 'read-only',
  stop: 'Stop',
  back: '← back to runs',
  noTests: 'No test runs yet — pick the Test kind in the Terminal tab.',
  noRuns: 'No executions yet — run a command, test, lint or build from the Terminal tab.',
  noProblems: 'No problems detected in the open file.',
  process: 'Process',
  attached: 'attached',
  debugInput: 'send input to the attached process…',
  noProcess: 'no running process',
  send: 'Send',
  noDebug: 'The debug console attaches to a running execution — start a run from the Terminal tab.',
} as const;
const T = TERMINAL_TEXT;

type Tab = keyof typeof T.tabs;

const STATUS_LOOK: Record<string, string> = {
  queued: 'bg-white/10 text-[#e5e7eb]', running: 'bg-primary/30 text-[#93c5fd]', succeeded: 'bg-success/25 text-[#86efac]', failed: 'bg-error/25 text-[#fca5a5]',
  cancelled: 'bg-warning/25 text-[#fde047]', timed_out: 'bg-warning/25 text-[#fde047]',
};
const KIND_ICONS = { terminal: TerminalSquare, test: CheckCircle2, lint: Sparkles, build: Hammer } as const;
const SEVERITY_ICONS = { error: AlertCircle, warning: AlertTriangle, info: Info } as const;

export interface CodeTerminalPanelProps {
  workspaceId: string;
  canWrite: boolean;
  buffers: CodeOutputBuffers;
  nameOf(userId: string): string;
  problems: CodeProblem[];
  onRevealLine(line: number): void;
  onClose(): void;
}

export function CodeTerminalPanel({ workspaceId, canWrite, buffers, nameOf, problems, onRevealLine, onClose }: CodeTerminalPanelProps) {
  const [sessions, setSessions] = useState<CodeTerminalSession[]>(() => [{ id: crypto.randomUUID(), title: 'Terminal 1' }]);
  const [activeSession, setActiveSession] = useState(sessions[0]!.id);
  const [tab, setTab] = useState<Tab>('terminal');
  const [inspected, setInspected] = useState<string | null>(null);
  const executions = useCodeExecutions(workspaceId, 100).data ?? [];
  const current = currentRun(executions, activeSession);
  const testRuns = executions.filter((e) => e.kind === 'test');
  const passed = testRuns.filter((e) => e.status === 'succeeded').length;
  const anyRunning = executions.some((e) => e.status === 'running');

  const addSession = () => {
    const s = newSession(sessions);
    setSessions([...sessions, s]);
    setActiveSession(s.id);
    setTab('terminal');
    setInspected(null);
  };
  const choose = (t: Tab) => {
    setTab(t);
    if (t === 'terminal') setInspected(null);
  };

  return (
    <div className="flex h-64 shrink-0 flex-col border-t border-border bg-[#111318] text-[#e5e7eb]" data-testid="code-terminal-panel">
      <div className="flex items-center gap-1 border-b border-white/10 px-2 text-xs">
        {(Object.keys(T.tabs) as Tab[]).map((t) => (
          <button key={t} type="button" role="tab" aria-selected={tab === t} onClick={() => choose(t)}
            className={cn('flex items-center gap-1 px-2 py-1.5', tab === t ? 'border-b-2 border-primary text-white' : 'text-white/60 hover:text-white')}>
            {T.tabs[t]}
            {t === 'tests' && passed > 0 && <span className="rounded bg-success/30 px-1 text-[10px]">{T.passed(passed)}</span>}
            {t === 'problems' && problems.length > 0 && <span className="rounded bg-white/15 px-1 text-[10px]">{problems.length}</span>}
            {t === 'output' && anyRunning && <span className="size-1.5 animate-pulse rounded-full bg-primary" />}
          </button>
        ))}
        <span className="flex-1" />
        {current && <span className="flex items-center gap-1 text-white/70"><Loader2 className="size-3 animate-spin" />{T.running}</span>}
        <select aria-label={T.session} className="h-6 rounded bg-white/10 px-1 text-xs" value={activeSession} onChange={(e) => setActiveSession(e.target.value)}>
          {sessions.map((s) => <option key={s.id} value={s.id}>{s.title}</option>)}
        </select>
        <button type="button" aria-label={T.newTerminal} title={T.newTerminal} className="p-1 text-white/70 hover:text-white" onClick={addSession}><Plus className="size-3.5" /></button>
        <button type="button" aria-label={T.close} title={T.close} className="p-1 text-white/70 hover:text-white" onClick={onClose}><X className="size-3.5" /></button>
      </div>
      <div className="min-h-0 flex-1">
        {tab === 'terminal' && (
          <TerminalTab
            workspaceId={workspaceId} canWrite={canWrite} buffers={buffers} nameOf={nameOf} executions={executions} current={current}
            sessions={sessions} activeSession={activeSession} onSession={setActiveSession} onNewSession={addSession}
          />
        )}
        {(tab === 'tests' || tab === 'output') && (
          inspected ? (
            <RunView buffers={buffers} run={executions.find((e) => e.id === inspected)} nameOf={nameOf} onBack={() => setInspected(null)} />
          ) : (
            <RunList runs={tab === 'tests' ? testRuns : executions} empty={tab === 'tests' ? T.noTests : T.noRuns} nameOf={nameOf} onOpen={setInspected} />
          )
        )}
        {tab === 'problems' && (
          <ul className="h-full overflow-y-auto p-2 text-xs">
            {problems.length === 0 && <li className="text-white/60">{T.noProblems}</li>}
            {problems.map((p, i) => {
              const Icon = SEVERITY_ICONS[p.severity];
              return (
                <li key={i}>
                  <button type="button" className="flex w-full items-center gap-2 rounded px-1 py-0.5 text-left hover:bg-white/5" onClick={() => onRevealLine(p.line)}>
                    <Icon className={cn('size-3.5', p.severity === 'error' ? 'text-[#f87171]' : p.severity === 'warning' ? 'text-[#facc15]' : 'text-[#60a5fa]')} />
                    <span className="flex-1 truncate">{p.message}</span>
                    <span className="text-white/50">{`Ln ${p.line}, Col ${p.column}`}</span>
                  </button>
                </li>
              );
            })}
          </ul>
        )}
        {tab === 'debug' && <DebugConsole workspaceId={workspaceId} canWrite={canWrite} buffers={buffers} executions={executions} />}
      </div>
    </div>
  );
}

function useStickToBottom(dep: unknown) {
  const ref = useRef<HTMLDivElement>(null);
  const stuck = useRef(true);
  useEffect(() => {
    if (stuck.current && ref.current) ref.current.scrollTop = ref.current.scrollHeight;
  }, [dep]);
  const onScroll = () => {
    const el = ref.current;
    if (el) stuck.current = el.scrollHeight - el.scrollTop - el.clientHeight <= 24;
  };
  return { ref, onScroll };
}

interface TerminalTabProps {
  workspaceId: string;
  canWrite: boolean;
  buffers: CodeOutputBuffers;
  nameOf(userId: string): string;
  executions: CodeExecution[];
  current: CodeExecution | undefined;
  sessions: CodeTerminalSession[];
  activeSession: string;
  onSession(id: string): void;
  onNewSession(): void;
}

function TerminalTab({ workspaceId, canWrite, buffers, nameOf, executions, current, sessions, activeSession, onSession, onNewSession }: TerminalTabProps) {
  const [kind, setKind] = useState<CodeExecutionKind>('terminal');
  const [text, setText] = useState('');
  const [history, setHistory] = useState<HistoryState>({ entries: [], at: null });
  const create = useCreateCodeExecution(workspaceId);
  const cancel = useCancelCodeExecution(workspaceId);
  const input = useSendCodeExecutionInput(workspaceId);
  const runs = useMemo(() => runsOfSession(executions, activeSession), [executions, activeSession]);
  useEffect(() => {
    for (const r of runs) buffers.ensure(r.id);
  }, [runs, buffers]);
  const bufferVersion = useSyncExternalStore(buffers.subscribe, buffers.snapshot);
  const { ref, onScroll } = useStickToBottom(`${runs.length}:${bufferVersion}`);

  const submit = () => {
    const line = text.trim();
    if (!line || !canWrite) return;
    if (current) {
      input.mutate({ executionId: current.id, data: `${text}\n` });
      buffers.appendLocal(current.id, `$ ${text}\n`);
      setText('');
      return;
    }
    setHistory((h) => ({ entries: [...h.entries, line], at: null }));
    setText('');
    create.mutate({ kind, command: line, sessionId: activeSession });
  };
  const onKey = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      submit();
    } else if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
      const r = (e.key === 'ArrowUp' ? historyUp : historyDown)(history);
      if (r.text === null) return;
      e.preventDefault();
      setHistory(r.state);
      setText(r.text);
    }
  };
  const chooseKind = (k: CodeExecutionKind) => {
    setKind(k);
    if (k !== 'terminal' && !text) setText(DEFAULT_COMMANDS[k] ?? '');
  };

  return (
    <div className="flex h-full flex-col">
      <div className="flex items-center gap-1 px-2 pt-1 text-[11px]">
        {sessions.map((s) => (
          <button key={s.id} type="button" onClick={() => onSession(s.id)} className={cn('rounded px-2 py-0.5', s.id === activeSession ? 'bg-white/15 text-white' : 'text-white/60 hover:bg-white/5')}>{s.title}</button>
        ))}
        <button type="button" onClick={onNewSession} className="rounded px-2 py-0.5 text-white/60 hover:bg-white/5">{`+ ${T.newTerminal}`}</button>
      </div>
      <div ref={ref} onScroll={onScroll} className="min-h-0 flex-1 overflow-y-auto px-3 py-2" data-testid="terminal-runs">
        {runs.length === 0 && (
          <p className="text-xs text-white/60">
            {T.empty[0]}<code className="text-white">{T.empty[1]}</code>{T.empty[2]}<code className="text-white">{T.empty[3]}</code>{T.empty[4]}
          </p>
        )}
        {runs.map((r) => (
          <div key={r.id} className="mb-2" data-testid="terminal-run">
            <div className="flex items-center gap-2 font-mono text-xs">
              <span className="text-[#4ade80]">$</span>
              <span className="text-white">{r.command}</span>
              <span className={cn('rounded px-1.5 text-[10px]', STATUS_LOOK[r.status])} data-testid="run-status">{r.status}</span>
              <span className="text-white/40">{nameOf(r.startedBy)}</span>
            </div>
            <TerminalOutput buffers={buffers} executionId={r.id} running={r.status === 'running'} />
          </div>
        ))}
      </div>
      <form className="flex items-center gap-1 border-t border-white/10 p-1.5" onSubmit={(e) => { e.preventDefault(); submit(); }}>
        <select aria-label={T.kind} disabled={!canWrite} className="h-7 rounded bg-white/10 px-1 text-xs" value={kind} onChange={(e) => chooseKind(e.target.value as CodeExecutionKind)}>
          {(Object.keys(KIND_LABELS) as CodeExecutionKind[]).map((k) => <option key={k} value={k}>{KIND_LABELS[k]}</option>)}
        </select>
        <input
          aria-label={T.command}
          disabled={!canWrite}
          value={text}
          onChange={(e) => setText(e.target.value)}
          onKeyDown={onKey}
          placeholder={!canWrite ? T.readOnly : current ? T.stdin : T.command}
          className="h-7 min-w-0 flex-1 rounded bg-black/30 px-2 font-mono text-xs text-white outline-none placeholder:text-white/40"
        />
        {current ? (
          <Button size="sm" variant="destructive" className="h-7" disabled={!canWrite} onClick={() => cancel.mutate(current.id)}><Square />{T.stop}</Button>
        ) : (
          <Button size="sm" type="submit" className="h-7" disabled={!canWrite || !text.trim() || create.isPending}><Play />{KIND_LABELS[kind]}</Button>
        )}
      </form>
    </div>
  );
}

function RunList({ runs, empty, nameOf, onOpen }: { runs: CodeExecution[]; empty: string; nameOf(id: string): string; onOpen(id: string): void }) {
  if (runs.length === 0) return <p className="p-3 text-xs text-white/60">{empty}</p>;
  return (
    <ul className="h-full overflow-y-auto p-1 text-xs">
      {runs.map((r) => {
        const Icon = KIND_ICONS[r.kind] ?? TerminalSquare;
        const status = r.exitCode !== null && r.exitCode !== undefined && r.status !== 'succeeded' ? `${r.status} · ${r.exitCode}` : r.status;
        return (
          <li key={r.id}>
            <button type="button" className="flex w-full items-center gap-2 rounded px-2 py-1 text-left hover:bg-white/5" onClick={() => onOpen(r.id)}>
              <Icon className="size-3.5 text-white/60" />
              <span className="min-w-0 flex-1 truncate font-mono">{r.command}</span>
              <span className={cn('rounded px-1.5 text-[10px]', STATUS_LOOK[r.status])}>{status}</span>
              <span className="text-white/50">{nameOf(r.startedBy)}</span>
              <span className="text-white/50">{new Date(r.createdAt).toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' })}</span>
            </button>
          </li>
        );
      })}
    </ul>
  );
}

function RunView({ buffers, run, nameOf, onBack }: { buffers: CodeOutputBuffers; run: CodeExecution | undefined; nameOf(id: string): string; onBack(): void }) {
  useEffect(() => {
    if (run) buffers.ensure(run.id);
  }, [run, buffers]);
  return (
    <div className="h-full overflow-y-auto px-3 py-2">
      <button type="button" className="mb-1 text-xs text-primary hover:underline" onClick={onBack}>{T.back}</button>
      {run && (
        <>
          <p className="font-mono text-xs"><span className="text-[#4ade80]">$</span> {run.command} <span className="text-white/40">{nameOf(run.startedBy)}</span></p>
          <TerminalOutput buffers={buffers} executionId={run.id} running={run.status === 'running'} />
        </>
      )}
    </div>
  );
}

function DebugConsole({ workspaceId, canWrite, buffers, executions }: { workspaceId: string; canWrite: boolean; buffers: CodeOutputBuffers; executions: CodeExecution[] }) {
  const [chosen, setChosen] = useState<string | null>(null);
  const [text, setText] = useState('');
  const input = useSendCodeExecutionInput(workspaceId);
  const shown = debugRun(executions, chosen);
  useEffect(() => {
    if (shown) buffers.ensure(shown.id);
  }, [shown, buffers]);
  if (!shown) return <p className="p-3 text-xs text-white/60">{T.noDebug}</p>;
  const active = isActiveExecution(shown);
  const newestFirst = [...executions].sort((a, b) => b.createdAt.localeCompare(a.createdAt)).slice(0, 20);
  const send = () => {
    if (!text.trim() || !active || !canWrite) return;
    input.mutate({ executionId: shown.id, data: `${text}\n` });
    setText('');
  };
  return (
    <div className="flex h-full flex-col">
      <div className="flex items-center gap-2 px-2 py-1 text-xs">
        <Bug className="size-3.5 text-white/60" />
        <label className="flex items-center gap-1">
          {T.process}
          <select className="h-6 max-w-72 rounded bg-white/10 px-1" value={shown.id} onChange={(e) => setChosen(e.target.value)}>
            {newestFirst.map((r) => <option key={r.id} value={r.id}>{`${r.command.slice(0, 40)} · ${r.status}`}</option>)}
          </select>
        </label>
        {active && <span className="flex items-center gap-1 text-white/70"><Loader2 className="size-3 animate-spin" />{T.attached}</span>}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto px-3"><TerminalOutput buffers={buffers} executionId={shown.id} running={shown.status === 'running'} /></div>
      <form className="flex gap-1 border-t border-white/10 p-1.5" onSubmit={(e) => { e.preventDefault(); send(); }}>
        <input aria-label={T.debugInput} disabled={!canWrite || !active} value={text} onChange={(e) => setText(e.target.value)} placeholder={active ? T.debugInput : T.noProcess}
          className="h-7 min-w-0 flex-1 rounded bg-black/30 px-2 font-mono text-xs text-white outline-none placeholder:text-white/40" />
        <Button size="sm" type="submit" className="h-7" disabled={!canWrite || !active || !text.trim()}>{T.send}</Button>
      </form>
    </div>
  );
}
