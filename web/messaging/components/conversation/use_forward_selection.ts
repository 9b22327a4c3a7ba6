import { useCallback, useMemo, useState } from 'react';
import { toast, toastError } from '@zentrova-one/ui';
import type { User } from '../../../app/api';
import type { Message } from '../../types';
import { forwardMessages } from '../forwarding';
import { isSelectable } from '../message_item/message_lines';
import { CONVERSATION_TEXT as T } from './conversation_text';

export interface ForwardSelection {
  active: boolean;
  selected: ReadonlySet<string>;
  selectableCount: number;
  includeOriginalSender: boolean;
  dialogOpen: boolean;
  pending: boolean;
  start(message: Message): void;
  toggle(message: Message): void;
  selectAll(): void;
  selectNone(): void;
  cancel(): void;
  setIncludeOriginalSender(on: boolean): void;
  openDialog(): void;
  closeDialog(): void;
  forward(channelIds: string[]): Promise<void>;
}

const NONE: ReadonlySet<string> = new Set();

/**
 * Forwarding by selection: "Forward" on a message starts it with that message selected; the
 * selected messages go out in conversation order to every chosen recipient. A change of
 * conversation (the key) ends it.
 */
export function useForwardSelection(
  conversationKey: string,
  messages: readonly Message[],
  viewerId: string | null,
  users: ReadonlyMap<string, User>,
): ForwardSelection {
  const [state, setState] = useState({ key: conversationKey, active: false, selected: NONE });
  const [includeOriginalSender, setIncludeOriginalSender] = useState(true);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [pending, setPending] = useState(false);
  const current = state.key === conversationKey ? state : { key: conversationKey, active: false, selected: NONE };

  const start = useCallback(
    (message: Message) => setState({ key: conversationKey, active: true, selected: new Set([message.id]) }),
    [conversationKey],
  );
  const toggle = useCallback(
    (message: Message) =>
      setState((previous) => {
        if (!isSelectable(message)) return previous;
        const selected = new Set(previous.selected);
        if (!selected.delete(message.id)) selected.add(message.id);
        return { ...previous, selected };
      }),
    [],
  );
  const selectable = useMemo(() => messages.filter(isSelectable), [messages]);
  const cancel = useCallback(() => {
    setState({ key: conversationKey, active: false, selected: NONE });
    setDialogOpen(false);
  }, [conversationKey]);

  const forward = async (channelIds: string[]) => {
    const chosen = messages.filter((message) => current.selected.has(message.id));
    setPending(true);
    try {
      await forwardMessages({ channelIds, messages: chosen, includeOriginalSender, viewerId, users });
      toast.success(T.forwarded(chosen.length));
      cancel();
    } catch (error) {
      toastError(error, T.forwardFailed);
    } finally {
      setPending(false);
    }
  };

  return {
    active: current.active,
    selected: current.selected,
    selectableCount: selectable.length,
    includeOriginalSender,
    dialogOpen: dialogOpen && current.active,
    pending,
    start,
    toggle,
    selectAll: () => setState({ key: conversationKey, active: true, selected: new Set(selectable.map((m) => m.id)) }),
    selectNone: () => setState({ key: conversationKey, active: true, selected: NONE }),
    cancel,
    setIncludeOriginalSender,
    openDialog: () => setDialogOpen(true),
    closeDialog: () => setDialogOpen(false),
    forward,
  };
}
