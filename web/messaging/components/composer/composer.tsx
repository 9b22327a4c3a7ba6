/**
 * The text box under every conversation and thread: drafts, mentions, slash commands, formatting by
 * markers over a live preview, emoji, attachments and the typing signal. On Enter it hands the
 * trimmed text, mentions in stored form, to its screen; when the screen reports the send refused,
 * the typed text comes back into the box (or into its conversation's draft) so nothing is lost.
 */
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { SendHorizontal, X } from 'lucide-react';
import { Button, cn } from '@zentrova-one/ui';
import { encodeMentions } from '../../lib/mentions';
import { parseInline } from '../../lib/inline_parser';
import {
  filterCommands, filterMembers, insertAt, mentionQueryAt, moveHighlight, slashQuery, takeCommand, takeMention, toggleMarker,
  type TextEdit,
} from '../../lib/composer_edits';
import { snippetMessage, type SharedSnippet } from '../../lib/code_snippet';
import { TypingSignal, type TypingSink } from '../../lib/typing_signal';
import { previewNodes } from '../message_preview';
import { CodeSnippetDialog } from './code_snippet_dialog';
import { ComposerToolbar } from './composer_toolbar';
import { COMPOSER_MAX_HEIGHT_PX, COMPOSER_TEXT } from './composer_text';
import type { DraftStore } from './draft_store';
import { MemberBadge, PickList } from './pick_list';

export interface ComposerMember {
  id: string;
  name: string;
}

export interface ComposerReplyTarget {
  author: string;
  content: string;
}

/** What a send answered: a promise that rejects, or resolves to { status: 'failed' }, means refused. */
export type ComposerSendResult = void | { status: string } | Promise<void | { status: string }>;

export interface ComposerProps {
  placeholder?: string;
  draftKey?: string;
  drafts?: DraftStore;
  /** The channel the typing signal is for; without one no signal is sent. */
  channelId?: string;
  /** The conversation's members other than the user, with display names. */
  members: readonly ComposerMember[];
  sending?: boolean;
  disabled?: boolean;
  onSend(text: string): ComposerSendResult;
  onTyping?: TypingSink;
  onAttach?(file: File): void;
  replyTo?: ComposerReplyTarget | null;
  onCancelReply?(): void;
}

const BOX = 'col-start-1 row-start-1 m-0 border-0 px-3 py-2 font-sans text-sm leading-5 whitespace-pre-wrap [overflow-wrap:anywhere]';

export function Composer(props: ComposerProps) {
  const { placeholder = COMPOSER_TEXT.placeholder, draftKey, drafts, channelId, members, sending = false, disabled = false } = props;
  const box = useRef<HTMLTextAreaElement>(null);
  const preview = useRef<HTMLDivElement>(null);
  const pendingSelection = useRef<TextEdit | null>(null);
  const [text, setText] = useState(() => (draftKey && drafts ? drafts.load(draftKey) : ''));
  const [caret, setCaret] = useState(text.length);
  const [highlight, setHighlight] = useState(0);
  const [emojiOpen, setEmojiOpen] = useState(false);
  const [snippetOpen, setSnippetOpen] = useState(false);

  const latest = useRef({ props, draftKey, drafts });
  latest.current = { props, draftKey, drafts };
  const typing = useMemo(() => new TypingSignal(() => latest.current.props.onTyping), []);

  // A new conversation: its draft, a closed emoji picker, and "stopped" for the channel left behind.
  const shownKey = useRef(draftKey);
  useEffect(() => {
    if (shownKey.current === draftKey) return;
    shownKey.current = draftKey;
    const loaded = draftKey && drafts ? drafts.load(draftKey) : '';
    setText(loaded);
    setCaret(loaded.length);
    setEmojiOpen(false);
  }, [draftKey, drafts]);
  useEffect(() => () => typing.stop(), [channelId, typing]);

  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    el.style.height = 'auto';
    el.style.height = `${Math.min(el.scrollHeight, COMPOSER_MAX_HEIGHT_PX)}px`;
    if (preview.current) preview.current.style.height = el.style.height;
    const edit = pendingSelection.current;
    if (edit) {
      pendingSelection.current = null;
      el.focus();
      el.setSelectionRange(edit.selectionStart, edit.selectionEnd);
    }
  }, [text]);

  const change = (next: string, nextCaret: number) => {
    setText(next);
    setCaret(nextCaret);
    setHighlight(0);
    if (draftKey && drafts) {
      if (next.trim() === '') drafts.clear(draftKey);
      else drafts.save(draftKey, next);
    }
    typing.changed(channelId, next);
  };

  const apply = (edit: TextEdit) => {
    pendingSelection.current = edit;
    change(edit.text, edit.selectionStart);
  };

  const selection = () => ({ start: box.current?.selectionStart ?? text.length, end: box.current?.selectionEnd ?? text.length });

  const mention = mentionQueryAt(text, caret);
  const mentionRows = mention ? filterMembers(members, mention.typed) : [];
  const slash = mentionRows.length === 0 ? slashQuery(text) : null;
  const slashRows = slash === null ? [] : filterCommands(slash);
  const listSize = mentionRows.length || slashRows.length;
  const shownHighlight = Math.min(highlight, Math.max(listSize - 1, 0));

  const takeMember = (member: ComposerMember) => mention && apply(takeMention(text, caret, mention, member.name));

  const send = () => {
    const typed = text;
    const content = encodeMentions(typed.trim(), members);
    if (content === '') return;
    const sentFrom = draftKey;
    change('', 0);
    typing.stop();
    let result: ComposerSendResult;
    try {
      result = props.onSend(content);
    } catch {
      restore(typed, sentFrom);
      return;
    }
    Promise.resolve(result).then(
      (outcome) => outcome && outcome.status === 'failed' && restore(typed, sentFrom),
      () => restore(typed, sentFrom),
    );
  };

  /** Puts a refused text back: into the box when it still shows that conversation, else into its draft. */
  const restore = (typed: string, sentFrom: string | undefined) => {
    const { draftKey: current, drafts: store } = latest.current;
    if (sentFrom === current) {
      setText((now) => {
        const back = now.trim() === '' ? typed : `${typed}\n${now}`;
        if (current && store) store.save(current, back);
        setCaret(back.length);
        return back;
      });
    } else if (sentFrom && store) {
      const kept = store.load(sentFrom);
      store.save(sentFrom, kept.trim() === '' ? typed : `${typed}\n${kept}`);
    }
  };

  /** A snippet goes out as its own message and leaves the box's text alone; true when the send was taken. */
  const shareSnippet = async (snippet: SharedSnippet) => {
    try {
      const outcome = await props.onSend(snippetMessage(snippet, members));
      return !(outcome && outcome.status === 'failed');
    } catch {
      return false;
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (listSize > 0) {
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        setHighlight(moveHighlight(shownHighlight, event.key === 'ArrowDown' ? 1 : -1, listSize));
        return;
      }
      if (event.key === 'Enter' || event.key === 'Tab') {
        event.preventDefault();
        if (mentionRows.length > 0) takeMember(mentionRows[shownHighlight]!);
        else apply(takeCommand(slashRows[shownHighlight]!.command));
        return;
      }
      if (event.key === 'Escape') {
        event.preventDefault();
        setHighlight(0);
        if (mentionRows.length > 0) {
          const { start, end } = selection();
          apply(insertAt(text, start, end, ' '));
        } else {
          apply({ text: ` ${text}`, selectionStart: caret + 1, selectionEnd: caret + 1 });
        }
        return;
      }
    }
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      send();
    } else if (event.key === 'Escape' && emojiOpen) {
      setEmojiOpen(false);
    }
  };

  const onPaste = (event: React.ClipboardEvent<HTMLTextAreaElement>) => {
    const files = [...(event.clipboardData?.files ?? [])];
    if (!props.onAttach || files.length === 0) return;
    event.preventDefault();
    for (const file of files) props.onAttach(file);
  };

  const canSend = !disabled && !sending && text.trim() !== '';
  return (
    <div className="relative border-t border-border bg-surface px-3 pt-2 pb-1">
      {props.replyTo && (
        <div className="mb-2 flex items-start gap-2 rounded-md border-l-2 border-primary bg-border/30 px-2 py-1 text-xs">
          <div className="min-w-0 flex-1">
            <p className="font-medium text-text">{COMPOSER_TEXT.replyingTo}{props.replyTo.author}</p>
            <p className="truncate text-text-secondary">{props.replyTo.content || COMPOSER_TEXT.attachment}</p>
          </div>
          <Button variant="ghost" size="icon" className="size-6" aria-label={COMPOSER_TEXT.cancelReply} onClick={props.onCancelReply}>
            <X />
          </Button>
        </div>
      )}
      {mentionRows.length > 0 && (
        <PickList label={COMPOSER_TEXT.mentionList} rows={mentionRows} highlight={shownHighlight} rowKey={(m) => m.id}
          onTake={takeMember} renderRow={(m) => (<><MemberBadge name={m.name} /><span>{m.name}</span></>)} />
      )}
      {slashRows.length > 0 && (
        <PickList label={COMPOSER_TEXT.slashHeading} heading={COMPOSER_TEXT.slashHeading} rows={slashRows} highlight={shownHighlight}
          rowKey={(c) => c.command} onTake={(c) => apply(takeCommand(c.command))}
          renderRow={(c) => (<><span className="font-mono font-semibold">{c.command}</span><span className="text-text-muted">{c.description}</span></>)} />
      )}
      <div className="rounded-lg border border-border bg-surface focus-within:ring-2 focus-within:ring-primary/30">
        <div className="grid">
          <div ref={preview} aria-hidden className={cn(BOX, 'pointer-events-none overflow-hidden text-text')} data-preview>
            {previewNodes(parseInline(text))}
            {'\u200b'}
          </div>
          <textarea
            ref={box}
            rows={1}
            value={text}
            placeholder={placeholder}
            aria-label={COMPOSER_TEXT.messageBox}
            disabled={disabled}
            className={cn(BOX, 'resize-none overflow-y-auto bg-transparent text-transparent caret-text outline-none placeholder:text-text-muted')}
            onChange={(event) => change(event.target.value, event.target.selectionStart)}
            onSelect={(event) => setCaret(event.currentTarget.selectionStart)}
            onScroll={(event) => preview.current && (preview.current.scrollTop = event.currentTarget.scrollTop)}
            onKeyDown={onKeyDown}
            onPaste={onPaste}
          />
        </div>
        <div className="flex items-center justify-between px-1 pb-1">
          <ComposerToolbar
            disabled={disabled}
            emojiOpen={emojiOpen}
            onToggleMarker={(marker) => {
              const { start, end } = selection();
              apply(toggleMarker(text, start, end, marker));
            }}
            onList={() => {
              const { start, end } = selection();
              apply(insertAt(text, start, end, '\n- '));
            }}
            onSnippet={() => setSnippetOpen(true)}
            onToggleEmoji={() => setEmojiOpen((open) => !open)}
            onEmoji={(emoji) => {
              const { start, end } = selection();
              apply(insertAt(text, start, end, emoji));
              setEmojiOpen(false);
            }}
            onAttach={props.onAttach}
          />
          <Button size="icon" className="size-8" aria-label={COMPOSER_TEXT.send} disabled={!canSend} onClick={send}>
            <SendHorizontal />
          </Button>
        </div>
      </div>
      <CodeSnippetDialog open={snippetOpen} onOpenChange={setSnippetOpen} sending={sending} onShare={shareSnippet} />
      <p className="mt-1 flex gap-2 text-[11px] text-text-muted">
        <span>{COMPOSER_TEXT.hint}</span>
        {draftKey && drafts && text.trim() !== '' && <span>{COMPOSER_TEXT.draftSaved}</span>}
      </p>
    </div>
  );
}
