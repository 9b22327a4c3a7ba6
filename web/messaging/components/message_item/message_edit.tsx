import { useState, type KeyboardEvent } from 'react';
import { Check, X } from 'lucide-react';
import { MESSAGE_ITEM_TEXT as T } from './message_item_text';

/** The one-line box that replaces the bubble while a message is edited. */
export function MessageEditBox({ initial, save, cancel }: { initial: string; save(text: string): void; cancel(): void }) {
  const [text, setText] = useState(initial);
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      save(text);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      cancel();
    }
  };
  return (
    <div className="flex w-full min-w-64 items-center gap-1">
      <input
        aria-label={T.editBox}
        autoFocus
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
        className="min-w-0 flex-1 rounded-md border border-border bg-surface px-2 py-1 text-sm text-text focus:outline-2 focus:outline-primary"
      />
      <button type="button" aria-label={T.saveEdit} onClick={() => save(text)} className="rounded p-1 text-success hover:bg-border/60">
        <Check aria-hidden className="size-4" />
      </button>
      <button type="button" aria-label={T.cancelEdit} onClick={cancel} className="rounded p-1 text-text-muted hover:bg-border/60">
        <X aria-hidden className="size-4" />
      </button>
    </div>
  );
}
