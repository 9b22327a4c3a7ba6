/**
 * The whiteboard AI tab: five action cards, suggestions, a question field and the conversation.
 * Answers show as messages only; what the AI creates or moves arrives on the board as another
 * member's change (only "Find risks" touches the canvas, by selecting the risky objects).
 */
import { useRef, useState } from 'react';
import { useStore } from 'zustand';
import { Loader2, Send } from 'lucide-react';
import { humanizeError } from '../../app/api';
import { useProjects } from '../../projects';
import { whiteboardStore as store } from '../board_session';
import { useCanvasAi } from '../queries';

const s = (n: number) => (n === 1 ? '' : 's');

export const AI_TEXT = {
  heading: 'Whiteboard AI',
  tagline: 'Turn ideas into plans, diagrams and action.',
  describe: 'Describe what to generate',
  describeDefault: 'authentication flow: client, gateway, auth service, database',
  created: (n: number, kind: string) => `Created ${n} objects (${kind}).`,
  organized: (n: number) => `Organized ${n} objects into a grid.`,
  selectFirst: 'Select objects first, then convert them to tasks.',
  risks: (n: number) => `Found ${n} potential risk${s(n)}:`,
  noRisks: 'No obvious risks found on this whiteboard.',
  convertHeading: (n: number) => `Create ${n} task${s(n)} in:`,
  choose: 'Choose a project…',
  converted: (n: number) => `Created ${n} linked task(s).`,
  ask: 'Or ask anything…',
  askHint: 'e.g. Create a product launch mind map…',
} as const;

export const AI_SUGGESTIONS = [
  'Create a product roadmap for the next 6 months',
  'Generate a system architecture diagram',
  'Turn these ideas into a project plan',
  'Brainstorm launch risks and mitigations',
] as const;

interface Message { kind: 'you' | 'ai'; text: string }

export function WhiteboardAiPanel({ canvasId, readOnly }: { canvasId: string; readOnly: boolean }) {
  const ai = useCanvasAi();
  const projects = useProjects();
  const selection = useStore(store, (st) => st.selection);
  const [log, setLog] = useState<Message[]>([]);
  const [question, setQuestion] = useState('');
  const field = useRef<HTMLTextAreaElement>(null);
  const [converting, setConverting] = useState(false);
  const [projectId, setProjectId] = useState('');
  const say = (kind: Message['kind'], text: string) => setLog((l) => [...l, { kind, text }]);
  const fail = (e: unknown) => say('ai', humanizeError(e));
  const generating = ai.generate.isPending;

  const generate = (prompt: string) => {
    say('you', prompt);
    ai.generate.mutate({ id: canvasId, prompt }, { onSuccess: (r) => say('ai', AI_TEXT.created(r.created.length, r.kind)), onError: fail });
  };
  const ask = () => {
    const text = question.trim();
    if (!text || generating || readOnly) return;
    setQuestion('');
    generate(text);
  };

  const cards: { title: string; hint: string; writes: boolean; run(): void }[] = [
    {
      title: 'Generate diagram', hint: 'Architecture, flowchart, roadmap…', writes: true,
      // What to draw is typed in the panel's own field: a question already there is sent, else an example is put there to edit.
      run: () => {
        if (question.trim()) return ask();
        setQuestion(AI_TEXT.describeDefault);
        requestAnimationFrame(() => field.current?.select());
      },
    },
    {
      title: 'Summarize whiteboard', hint: 'Key insights and decisions', writes: false,
      run: () => ai.summarize.mutate(canvasId, { onSuccess: (r) => say('ai', r.summary), onError: fail }),
    },
    {
      title: 'Organize', hint: 'Clean up and arrange content', writes: true,
      run: () => ai.organize.mutate({ id: canvasId, objectIds: selection.length ? selection : undefined }, { onSuccess: (r) => say('ai', AI_TEXT.organized(r.moved)), onError: fail }),
    },
    {
      title: 'Convert to tasks', hint: 'Turn ideas into actionable tasks', writes: true,
      run: () => { if (selection.length) setConverting(true); else say('ai', AI_TEXT.selectFirst); },
    },
    {
      title: 'Find risks', hint: 'Identify potential issues', writes: false,
      run: () => ai.risks.mutate(canvasId, {
        onSuccess: (r) => {
          if (!r.risks.length) { say('ai', AI_TEXT.noRisks); return; }
          say('ai', [AI_TEXT.risks(r.count), ...r.risks.map((x) => `• ${x.text || x.type}`)].join('\n'));
          store.getState().setSelection(r.risks.map((x) => x.objectId).filter((id) => store.getState().objects.has(id)));
        },
        onError: fail,
      }),
    },
  ];

  const convert = () => {
    const objectIds = [...selection];
    ai.convert.mutate({ id: canvasId, body: { objectIds, target: 'task', projectId } }, {
      onSuccess: (r) => { say('ai', AI_TEXT.converted(r.tasks.length)); setConverting(false); },
      onError: fail,
    });
  };

  return (
    <div className="flex h-full flex-col gap-2 p-2 text-[12px]" data-testid="whiteboard-ai">
      <div>
        <h3 className="text-[13px] font-semibold">{AI_TEXT.heading}</h3>
        <p className="text-slate-500">{AI_TEXT.tagline}</p>
      </div>
      <div className="flex flex-col gap-1">
        {cards.map((c) => (
          <button key={c.title} type="button" disabled={readOnly && c.writes} onClick={c.run}
            className="rounded border border-slate-200 px-2 py-1.5 text-left hover:bg-slate-50 disabled:opacity-50">
            <span className="block font-medium">{c.title}</span><span className="text-[11px] text-slate-500">{c.hint}</span>
          </button>
        ))}
      </div>
      {converting && (
        <div className="flex flex-col gap-1 rounded border border-slate-200 p-2">
          <span>{AI_TEXT.convertHeading(selection.length)}</span>
          <select aria-label="Project" value={projectId} onChange={(e) => setProjectId(e.target.value)} className="rounded border border-slate-300 px-1 py-1">
            <option value="">{AI_TEXT.choose}</option>
            {(projects.data ?? []).map((p) => <option key={p.id} value={p.id}>{p.name}</option>)}
          </select>
          <div className="flex gap-1">
            <button type="button" disabled={!projectId || ai.convert.isPending} onClick={convert} className="rounded bg-[#1769e8] px-2 py-1 text-white disabled:opacity-50">Create tasks</button>
            <button type="button" onClick={() => setConverting(false)} className="rounded px-2 py-1 hover:bg-slate-100">Cancel</button>
          </div>
        </div>
      )}
      {!readOnly && (
        <div className="flex flex-col gap-1">
          <span className="text-[11px] font-medium text-slate-500">Suggestions</span>
          {AI_SUGGESTIONS.map((t) => (
            <button key={t} type="button" disabled={generating} onClick={() => generate(t)} className="rounded bg-slate-50 px-2 py-1 text-left hover:bg-slate-100 disabled:opacity-50">{t}</button>
          ))}
        </div>
      )}
      <ol aria-label="Conversation" className="flex min-h-0 flex-1 flex-col gap-1 overflow-auto">
        {log.map((m, i) => (
          <li key={i} data-ai-message={m.kind} className={`max-w-[90%] whitespace-pre-wrap rounded px-2 py-1 ${m.kind === 'you' ? 'self-end bg-[#eef4ff]' : 'self-start bg-slate-100'}`}>
            {m.kind === 'ai' && <span className="block text-[10px] font-semibold text-slate-500">{AI_TEXT.heading}</span>}
            {m.text}
          </li>
        ))}
      </ol>
      <label className="flex flex-col gap-1">
        <span className="text-[11px] text-slate-500">{AI_TEXT.ask}</span>
        <span className="flex items-end gap-1">
          <textarea ref={field} rows={2} value={question} disabled={readOnly} placeholder={AI_TEXT.askHint} onChange={(e) => setQuestion(e.target.value)}
            onKeyDown={(e) => { if (e.key === 'Enter' && !e.shiftKey) { e.preventDefault(); ask(); } }}
            className="min-w-0 flex-1 resize-none rounded border border-slate-300 px-1.5 py-1 disabled:bg-slate-50" />
          <button type="button" aria-label="Send" disabled={readOnly || !question.trim() || generating} onClick={ask} className="rounded bg-[#1769e8] p-1.5 text-white disabled:opacity-50">
            {generating ? <Loader2 className="size-4 animate-spin" /> : <Send className="size-4" />}
          </button>
        </span>
      </label>
    </div>
  );
}
