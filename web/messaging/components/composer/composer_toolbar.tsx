/** Formatting toggles, the list button, the emoji picker and "Attach file". */
import { useRef } from 'react';
import { Bold, Code, Italic, List, Paperclip, Smile, Strikethrough } from 'lucide-react';
import { Button } from '@zentrova-one/ui';
import { COMPOSER_EMOJI } from '../../lib/composer_edits';
import { COMPOSER_TEXT, SNIPPET_TEXT } from './composer_text';

export const FORMAT_TOGGLES = [
  { label: COMPOSER_TEXT.bold, marker: '**', Icon: Bold },
  { label: COMPOSER_TEXT.italic, marker: '*', Icon: Italic },
  { label: COMPOSER_TEXT.strikethrough, marker: '~~', Icon: Strikethrough },
] as const;

export interface ComposerToolbarProps {
  disabled: boolean;
  emojiOpen: boolean;
  onToggleMarker(marker: string): void;
  onList(): void;
  onSnippet(): void;
  onToggleEmoji(): void;
  onEmoji(emoji: string): void;
  onAttach?(file: File): void;
}

export function ComposerToolbar(props: ComposerToolbarProps) {
  const { disabled, emojiOpen, onToggleMarker, onList, onSnippet, onToggleEmoji, onEmoji, onAttach } = props;
  const fileInput = useRef<HTMLInputElement>(null);
  // A mouse-down on a tool must not take the selection away from the text area.
  const keepSelection = (event: React.MouseEvent) => event.preventDefault();
  return (
    <div className="relative flex items-center gap-0.5" role="toolbar">
      {FORMAT_TOGGLES.map(({ label, marker, Icon }) => (
        <Button key={label} variant="ghost" size="icon" className="size-7" aria-label={label} title={label}
          disabled={disabled} onMouseDown={keepSelection} onClick={() => onToggleMarker(marker)}>
          <Icon />
        </Button>
      ))}
      <Button variant="ghost" size="icon" className="size-7" aria-label={COMPOSER_TEXT.list} title={COMPOSER_TEXT.list}
        disabled={disabled} onMouseDown={keepSelection} onClick={onList}>
        <List />
      </Button>
      <Button variant="ghost" size="icon" className="size-7" aria-label={SNIPPET_TEXT.open} title={SNIPPET_TEXT.open}
        disabled={disabled} onClick={onSnippet}>
        <Code />
      </Button>
      <Button variant="ghost" size="icon" className="size-7" aria-label={COMPOSER_TEXT.emoji} title={COMPOSER_TEXT.emoji}
        aria-expanded={emojiOpen} disabled={disabled} onMouseDown={keepSelection} onClick={onToggleEmoji}>
        <Smile />
      </Button>
      {onAttach && (
        <>
          <Button variant="ghost" size="icon" className="size-7" aria-label={COMPOSER_TEXT.attach} title={COMPOSER_TEXT.attach}
            disabled={disabled} onClick={() => fileInput.current?.click()}>
            <Paperclip />
          </Button>
          <input
            ref={fileInput}
            type="file"
            hidden
            data-testid="composer-file"
            onChange={(event) => {
              const file = event.target.files?.[0];
              event.target.value = '';
              if (file) onAttach(file);
            }}
          />
        </>
      )}
      {emojiOpen && (
        <div role="dialog" aria-label={COMPOSER_TEXT.emoji}
          className="absolute bottom-full left-0 z-20 mb-1 grid grid-cols-8 gap-0.5 rounded-md border border-border bg-surface-elevated p-1 shadow-lg">
          {COMPOSER_EMOJI.map((emoji) => (
            <button key={emoji} type="button" className="size-8 rounded text-lg hover:bg-border/50"
              onMouseDown={keepSelection} onClick={() => onEmoji(emoji)}>
              {emoji}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
