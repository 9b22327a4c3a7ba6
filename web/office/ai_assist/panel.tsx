import { useState, type ReactNode } from 'react';
import { Loader2, Sparkles, X } from 'lucide-react';
import { Button } from '@zentrova-one/ui';

export interface AiPanelAction {
  label: string;
  title?: string;
  disabled?: boolean;
  onRun(): void;
}

export interface AiAssistPanelProps {
  busy: boolean;
  actions: readonly AiPanelAction[];
  onCustom?(instruction: string): void;
  customPlaceholder?: string;
  customDisabled?: boolean;
  result: string | null;
  resultActions?: ReactNode;
  onClose(): void;
}

/** The floating AI panel: the editor's fixed actions, a free instruction, and the answer with the editor's way to use it. */
export function AiAssistPanel({ busy, actions, onCustom, customPlaceholder = 'Ask AI…', customDisabled, result, resultActions, onClose }: AiAssistPanelProps) {
  const [instruction, setInstruction] = useState('');
  const submit = () => {
    const text = instruction.trim();
    if (!text || busy || customDisabled || !onCustom) return;
    setInstruction('');
    onCustom(text);
  };
  return (
    <section aria-label="AI Assist" className="grid w-80 gap-2 rounded-lg border border-border bg-surface-elevated p-3 text-sm shadow-lg">
      <header className="flex items-center justify-between font-medium">
        <span className="flex items-center gap-1"><Sparkles aria-hidden className="size-4 text-violet-500" /> AI Assist</span>
        <Button size="icon" variant="ghost" aria-label="Close" title="Close" onClick={onClose}><X /></Button>
      </header>
      {actions.length > 0 && (
        <div className="flex flex-wrap gap-1">
          {actions.map((a) => <Button key={a.label} size="sm" variant="secondary" title={a.title} disabled={busy || a.disabled} onClick={a.onRun}>{a.label}</Button>)}
        </div>
      )}
      {onCustom && (
        <form className="flex gap-1" onSubmit={(e) => { e.preventDefault(); submit(); }}>
          <input aria-label={customPlaceholder} placeholder={customPlaceholder} value={instruction} onChange={(e) => setInstruction(e.target.value)}
            className="min-w-0 flex-1 rounded border border-border bg-surface px-2 py-1" />
          <Button size="sm" type="submit" disabled={busy || customDisabled || !instruction.trim()}>Go</Button>
        </form>
      )}
      {busy ? <div className="flex items-center gap-2 text-text-muted"><Loader2 className="size-4 animate-spin" /> Thinking…</div> : result !== null && (
        <div className="grid gap-2">
          <div data-testid="ai-result" className="max-h-60 overflow-auto whitespace-pre-wrap rounded bg-surface p-2">{result}</div>
          {resultActions && <div className="flex flex-wrap gap-1">{resultActions}</div>}
        </div>
      )}
    </section>
  );
}
