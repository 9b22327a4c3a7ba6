import { ChevronDown, Forward, X } from 'lucide-react';
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@zentrova-one/ui';
import { CONVERSATION_TEXT as T } from './conversation_text';
import type { ForwardSelection } from './use_forward_selection';

/** The bar that replaces the composer while messages are being selected for forwarding. */
export function SelectionBar({ selection }: { selection: ForwardSelection }) {
  const count = selection.selected.size;
  return (
    <div data-testid="selection-bar" className="flex flex-wrap items-center gap-2 border-t border-border bg-surface-elevated px-4 py-2 text-sm">
      <Button variant="ghost" size="icon" aria-label={T.cancelSelection} title={T.cancelSelection} onClick={selection.cancel}>
        <X aria-hidden />
      </Button>
      <span className="font-medium">{T.selectionCount(count, selection.selectableCount)}</span>
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button variant="ghost" size="sm" aria-label={T.selectionOptions}>
            <ChevronDown aria-hidden />
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent>
          <DropdownMenuItem onSelect={selection.selectAll}>{T.selectAll}</DropdownMenuItem>
          <DropdownMenuItem onSelect={selection.selectNone}>{T.selectNone}</DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
      <label className="ml-auto flex items-center gap-1.5 text-text-secondary">
        <input
          type="checkbox"
          checked={selection.includeOriginalSender}
          onChange={(event) => selection.setIncludeOriginalSender(event.target.checked)}
          className="size-4 accent-primary"
        />
        {T.includeOriginalSender}
      </label>
      <Button size="sm" disabled={count === 0} onClick={selection.openDialog}>
        <Forward aria-hidden /> {T.forwardTo}
      </Button>
    </div>
  );
}
