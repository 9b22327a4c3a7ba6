import { useState } from 'react';
import { Bookmark, BookmarkCheck, CheckSquare, Copy, Forward, MessageSquareReply, MessagesSquare, MoreHorizontal, Pencil, Pin, PinOff, SmilePlus, Trash2 } from 'lucide-react';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, cn } from '@zentrova-one/ui';
import { MESSAGE_ITEM_TEXT as T, QUICK_REACTIONS } from './message_item_text';

/** The buttons over a message's bubble, in their fixed order; each is present only when given. */
export interface MessageActionSet {
  react?(emoji: string): void;
  quoteReply?(): void;
  openThread?(): void;
  createTask?(): void;
  edit?(): void;
  remove?(): void;
  copy?(): void;
  pin?: { pinned: boolean; toggle(): void };
  forward?(): void;
  save: { saved: boolean; toggle(): void };
}

const ICON_BUTTON = 'rounded p-1 text-text-secondary hover:bg-border/60 hover:text-text focus-visible:outline-2 focus-visible:outline-primary';

function IconButton({ label, onClick, children }: { label: string; onClick(): void; children: React.ReactNode }) {
  return (
    <button type="button" aria-label={label} title={label} onClick={onClick} className={ICON_BUTTON}>
      {children}
    </button>
  );
}

export function MessageActionBar({ actions, isOwn }: { actions: MessageActionSet; isOwn: boolean }) {
  const [picking, setPicking] = useState(false);
  const { react } = actions;
  return (
    <div
      data-testid="message-actions"
      className={cn(
        'absolute -top-4 z-10 flex items-center gap-0.5 rounded-md border border-border bg-surface-elevated p-0.5 shadow-sm',
        // Wide screens: while the pointer is over the message; touch screens: once the message is tapped.
        'pointer-events-none opacity-0 group-focus-within:pointer-events-auto group-focus-within:opacity-100',
        'md:group-hover:pointer-events-auto md:group-hover:opacity-100',
        picking && 'pointer-events-auto opacity-100',
        isOwn ? 'left-2' : 'right-2',
      )}
    >
      <IconButton label={T.addReaction} onClick={() => setPicking((open) => !open)}>
        <SmilePlus aria-hidden className="size-4" />
      </IconButton>
      {picking && (
        <div role="group" aria-label={T.addReaction} className="flex gap-0.5 border-x border-border px-1">
          {QUICK_REACTIONS.map((emoji) => (
            <button
              key={emoji}
              type="button"
              className="rounded px-1 text-base hover:bg-border/60"
              onClick={() => {
                react?.(emoji);
                setPicking(false);
              }}
            >
              {emoji}
            </button>
          ))}
        </div>
      )}
      {actions.quoteReply && (
        <IconButton label={T.quoteReply} onClick={actions.quoteReply}>
          <MessageSquareReply aria-hidden className="size-4" />
        </IconButton>
      )}
      {actions.openThread && (
        <IconButton label={T.replyInThread} onClick={actions.openThread}>
          <MessagesSquare aria-hidden className="size-4" />
        </IconButton>
      )}
      {actions.createTask && (
        <IconButton label={T.createTask} onClick={actions.createTask}>
          <CheckSquare aria-hidden className="size-4" />
        </IconButton>
      )}
      {actions.edit && (
        <IconButton label={T.editMessage} onClick={actions.edit}>
          <Pencil aria-hidden className="size-4" />
        </IconButton>
      )}
      {actions.remove && (
        <IconButton label={T.deleteMessage} onClick={actions.remove}>
          <Trash2 aria-hidden className="size-4" />
        </IconButton>
      )}
      <IconButton label={actions.save.saved ? T.removeFromSaved : T.saveMessage} onClick={actions.save.toggle}>
        {actions.save.saved ? <BookmarkCheck aria-hidden className="size-4" /> : <Bookmark aria-hidden className="size-4" />}
      </IconButton>
      {(actions.copy || actions.pin || actions.forward) && (
        <DropdownMenu>
          <DropdownMenuTrigger aria-label={T.moreOptions} title={T.moreOptions} className={ICON_BUTTON}>
            <MoreHorizontal aria-hidden className="size-4" />
          </DropdownMenuTrigger>
          <DropdownMenuContent align={isOwn ? 'start' : 'end'}>
            {actions.copy && (
              <DropdownMenuItem onSelect={actions.copy}>
                <Copy aria-hidden /> {T.copyMessage}
              </DropdownMenuItem>
            )}
            {actions.pin && (
              <DropdownMenuItem onSelect={actions.pin.toggle}>
                {actions.pin.pinned ? <PinOff aria-hidden /> : <Pin aria-hidden />}
                {actions.pin.pinned ? T.unpinMessage : T.pinMessage}
              </DropdownMenuItem>
            )}
            {actions.forward && (
              <DropdownMenuItem onSelect={actions.forward}>
                <Forward aria-hidden /> {T.forward}
              </DropdownMenuItem>
            )}
          </DropdownMenuContent>
        </DropdownMenu>
      )}
    </div>
  );
}
