// The guest's call room: the stage of remote tiles, the guest's own controls, reactions and the polled chat.
import { useCallback, useEffect, useRef, useState } from 'react';
import { Check, Copy, Mic, MicOff, Paperclip, Reply, Send, SmilePlus, Trash2, Video, VideoOff, X } from 'lucide-react';
import { Button, toast, toastError } from '@zentrova-one/ui';
import { copyToClipboard, openExternalUrl } from '../../app/bridge';
import { StreamVideo } from '../components/stream_video';
import {
  createGuestMeetingMessage,
  deleteGuestMeetingMessage,
  getGuestMeetingMessages,
  guestMeetingFileUrl,
  reactToGuestMeetingMessage,
  updateGuestMeetingMessage,
  uploadGuestMeetingAttachment,
  type GuestRoomTicket,
} from '../guest_api';
import { nativeCamera } from '../media/native_sources';
import type { RoomEvent, SfuClient, SfuState } from '../sfu/sfu_client';
import {
  acceptableAttachment,
  CHAT_EVENTS,
  CHAT_POLL_MS,
  guestModeration,
  MAX_MESSAGE_LENGTH,
  mergePoll,
  messageParts,
  unreadText,
  type GuestChatMessage,
} from './guest_chat';

export const GUEST_ROOM_TEXT = {
  connected: 'connected',
  connecting: 'connecting...',
  participants: (n: number) => `${n} ${n === 1 ? 'participant' : 'participants'}`,
  guest: 'Guest',
  leave: 'Leave',
  waiting: 'Waiting for others to join...',
  screen: (name: string) => `${name} — Screen share`,
  you: 'You',
  participant: 'Participant',
  mute: 'Mute',
  unmute: 'Unmute',
  stopVideo: 'Stop video',
  startVideo: 'Start video',
  reactions: 'Reactions',
  showChat: 'Show chat',
  hideChat: 'Hide chat',
  chat: 'Chat',
  closeChat: 'Close chat',
  emptyChat: 'Meeting chat is shared with everyone in the call.',
  edited: ' · edited',
  edit: 'edit',
  save: 'Save',
  cancel: 'Cancel',
  sharedFile: 'Shared file',
  openFile: 'Open shared file',
  reply: 'Reply',
  addReaction: 'Add reaction',
  copy: 'Copy message',
  delete: 'Delete message',
  replyingTo: (who: string, quote: string) => `Replying to ${who}: ${quote}`,
  yourself: 'yourself',
  cancelReply: 'Cancel reply',
  removeAttachment: 'Remove attachment',
  attach: 'Attach file (up to 25 MB)',
  placeholder: 'Type a message…',
  send: 'Send message',
  sending: 'Sending message',
  badFile: 'Choose a non-empty file up to 25 MB.',
  sendFailed: "Couldn't send the message",
  editFailed: "Couldn't edit the message",
  deleteFailed: "Couldn't delete the message",
  reactFailed: "Couldn't react",
  cameraOn: 'The host turned on your camera',
  cameraOff: 'The host turned off your camera',
  micOn: 'The host unmuted your microphone',
  micOff: 'The host muted your microphone',
};
const T = GUEST_ROOM_TEXT;
export const GUEST_REACTIONS = ['👍', '❤️', '😂', '🎉', '👏', '🙏'] as const;

const hhmm = (at: string) => new Date(at).toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' });

export interface GuestRoomProps {
  client: SfuClient;
  sfu: SfuState;
  joinToken: string;
  ticket: GuestRoomTicket;
  voiceRoom: boolean;
  onLeave(): void;
}

/** The chat as the server has it, read at once, every 8 s, and whenever the room says it changed. */
function useGuestChat(joinToken: string, selfId: string, chatOpen: boolean) {
  const [messages, setMessages] = useState<GuestChatMessage[]>([]);
  const [unread, setUnread] = useState(0);
  const pollIds = useRef(new Set<string>());
  const live = useRef(true);
  const open = useRef(chatOpen);
  open.current = chatOpen;
  const poll = useCallback(async () => {
    try {
      const { items } = await getGuestMeetingMessages(joinToken);
      if (!live.current) return;
      setMessages((list) => {
        const merged = mergePoll(list, items, pollIds.current, selfId);
        pollIds.current = merged.pollIds;
        if (!open.current && merged.addedFromOthers) setUnread((n) => n + merged.addedFromOthers);
        return merged.list;
      });
    } catch {
      // the next poll tries again
    }
  }, [joinToken, selfId]);
  useEffect(() => {
    live.current = true;
    void poll();
    const timer = setInterval(() => void poll(), CHAT_POLL_MS);
    return () => {
      live.current = false;
      clearInterval(timer);
    };
  }, [poll]);
  useEffect(() => {
    if (chatOpen) setUnread(0);
  }, [chatOpen]);
  return { messages, setMessages, unread, poll };
}

function Tile({ stream, name, muted = false, small = false }: { stream: MediaStream; name: string; muted?: boolean; small?: boolean }) {
  const live = stream.getVideoTracks().some((t) => t.enabled && !t.muted && t.readyState !== 'ended');
  return (
    <div className={`relative overflow-hidden rounded-lg bg-neutral-800 ${small ? 'h-24 w-36' : 'aspect-video'}`}>
      {live ? <StreamVideo stream={stream} muted={muted} className="size-full object-cover" /> : <span className="flex size-full items-center justify-center text-3xl text-white">{name.charAt(0).toUpperCase() || '?'}</span>}
      {!live && !muted && <StreamVideo stream={stream} muted={false} className="hidden" />}
      <span className="absolute bottom-1 left-1 rounded bg-black/60 px-1.5 text-xs text-white">{name}</span>
    </div>
  );
}

export function GuestRoom({ client, sfu, joinToken, ticket, voiceRoom, onLeave }: GuestRoomProps) {
  const [chatOpen, setChatOpen] = useState(false);
  const chat = useGuestChat(joinToken, ticket.userId, chatOpen);
  const [text, setText] = useState('');
  const [file, setFile] = useState<File | null>(null);
  const [sending, setSending] = useState(false);
  const [replyTo, setReplyTo] = useState<GuestChatMessage | null>(null);
  const [editing, setEditing] = useState<{ id: string; text: string } | null>(null);
  const [pickerFor, setPickerFor] = useState<string | null>(null);
  const [copied, setCopied] = useState<string | null>(null);
  const [reactionsOpen, setReactionsOpen] = useState(false);
  const [floating, setFloating] = useState<{ id: string; emoji: string; name: string }[]>([]);
  const fileInput = useRef<HTMLInputElement>(null);
  const nameOf = useCallback(
    (m: GuestChatMessage) => m.name || (m.userId === ticket.userId ? ticket.displayName : sfu.participants.find((p) => p.userId === m.userId)?.displayName) || T.participant,
    [sfu.participants, ticket],
  );
  const float = useCallback((id: string, emoji: string, name: string) => {
    setFloating((list) => (list.some((f) => f.id === id) ? list : [...list, { id, emoji, name }]));
    setTimeout(() => setFloating((list) => list.filter((f) => f.id !== id)), 2500);
  }, []);

  useEffect(
    () =>
      client.onRoomEvent((event: RoomEvent) => {
        const kind = event.data.kind;
        // What others wrote is always read from the server; a relayed message only says that the chat changed.
        if (kind && CHAT_EVENTS.has(kind)) return void chat.poll();
        if (kind === 'reaction' && typeof event.data.emoji === 'string') {
          return float(typeof event.data.id === 'string' ? event.data.id : `room-${event.from}-${Date.now()}`, event.data.emoji, event.displayName);
        }
        const ask = guestModeration(event.data, { userId: event.userId ?? null }, { userId: ticket.userId, participantId: sfu.myParticipantId, hostUserId: ticket.hostUserId ?? null });
        if (!ask) return;
        if (ask.media === 'video') {
          void client.setVideoPublished(ask.enabled);
          toast.info(ask.enabled ? T.cameraOn : T.cameraOff);
        } else {
          void client.setAudioPublished(ask.enabled);
          toast.info(ask.enabled ? T.micOn : T.micOff);
        }
      }),
    [client, chat, float, ticket.userId, ticket.hostUserId, sfu.myParticipantId],
  );

  const react = (emoji: string) => {
    const id = `guest-${ticket.userId}-${Date.now()}`;
    float(id, emoji, ticket.displayName);
    client.sendRoomEvent({ kind: 'reaction', emoji, userId: ticket.userId, id });
    setReactionsOpen(false);
  };
  const send = async () => {
    if (sending || (!text.trim() && !file)) return;
    setSending(true);
    try {
      const made = file
        ? await uploadGuestMeetingAttachment(joinToken, ticket.token, { file, content: text, replyToId: replyTo?.id ?? null })
        : await createGuestMeetingMessage(joinToken, ticket.token, { content: text, replyToId: replyTo?.id ?? null });
      setText('');
      setFile(null);
      setReplyTo(null);
      chat.setMessages((list) => mergePoll(list, [{ ...made, senderName: made.senderName || ticket.displayName }], new Set(), ticket.userId).list);
    } catch (e) {
      toastError(e, T.sendFailed);
    } finally {
      setSending(false);
    }
  };
  const patch = (id: string, change: Partial<GuestChatMessage>) => chat.setMessages((list) => list.map((m) => (m.id === id ? { ...m, ...change } : m)));

  const screen = sfu.remoteStreams.find((r) => r.participantId.startsWith('screen-'));
  const others = sfu.remoteStreams.filter((r) => r !== screen);
  const participantName = (id: string) => sfu.participants.find((p) => p.id === id.replace(/^screen-/, ''))?.displayName || T.participant;
  const own = sfu.localStream && !voiceRoom ? <Tile stream={sfu.localStream} name={T.you} muted small /> : null;
  const count = sfu.participants.length + 1;

  return (
    <div className="flex h-screen flex-col bg-neutral-950 text-white" data-testid="guest-room">
      <header className="flex items-center gap-3 px-4 py-2">
        <h1 className="font-semibold">{ticket.title}</h1>
        <span className="flex items-center gap-1 text-xs">
          <span className={`size-2 rounded-full ${sfu.connected ? 'bg-green-500' : 'bg-yellow-500'}`} />
          {sfu.connected ? T.connected : T.connecting}
        </span>
        <span className="text-xs opacity-70">{T.participants(count)}</span>
        <span className="rounded bg-white/10 px-1.5 text-xs">{T.guest}</span>
        <span className="flex-1" />
        <Button variant="destructive" size="sm" onClick={onLeave}>
          {T.leave}
        </Button>
      </header>
      <div className="flex min-h-0 flex-1">
        <main className="relative flex min-w-0 flex-1 items-center justify-center p-4">
          {sfu.remoteStreams.length === 0 ? (
            <p className="opacity-70">{T.waiting}</p>
          ) : screen ? (
            <div className="flex size-full gap-2">
              <div className="flex w-40 flex-col gap-2 overflow-auto">
                {own}
                {others.map((r) => (
                  <Tile key={r.participantId} stream={r.stream} name={participantName(r.participantId)} small />
                ))}
              </div>
              <div className="relative flex-1 bg-black">
                <StreamVideo stream={screen.stream} className="size-full object-contain" />
                <span className="absolute bottom-2 left-2 rounded bg-black/60 px-2 text-xs">{T.screen(participantName(screen.participantId))}</span>
              </div>
            </div>
          ) : (
            <>
              <div className="grid size-full auto-rows-fr grid-cols-[repeat(auto-fit,minmax(240px,1fr))] gap-2">
                {others.map((r) => (
                  <Tile key={r.participantId} stream={r.stream} name={participantName(r.participantId)} />
                ))}
              </div>
              {own && <div className="absolute right-4 bottom-4">{own}</div>}
            </>
          )}
          <div className="pointer-events-none absolute bottom-16 left-1/2 flex -translate-x-1/2 flex-col items-center gap-1">
            {floating.map((f) => (
              <span key={f.id} className="rounded-full bg-black/50 px-2 py-1 text-sm">
                {f.emoji} {f.name}
              </span>
            ))}
          </div>
        </main>
        {chatOpen && (
          <aside className="flex w-80 flex-col border-l border-white/10 bg-neutral-900" data-testid="guest-chat">
            <header className="flex items-center px-3 py-2">
              <span className="flex-1 font-medium">{T.chat}</span>
              <button type="button" aria-label={T.closeChat} onClick={() => setChatOpen(false)}>
                <X className="size-4" aria-hidden />
              </button>
            </header>
            <ol className="flex min-h-0 flex-1 flex-col gap-2 overflow-auto px-3">
              {chat.messages.length === 0 && <li className="text-sm opacity-70">{T.emptyChat}</li>}
              {chat.messages.map((m) => {
                const mine = m.userId === ticket.userId;
                return (
                  <li key={m.id} className="text-sm" data-testid="guest-chat-message">
                    <div className="text-xs opacity-70">
                      {!mine && <span className="mr-1 font-medium">{nameOf(m)}</span>}
                      {hhmm(m.createdAt)}
                      {m.updatedAt && m.updatedAt !== m.createdAt ? T.edited : ''}
                    </div>
                    {m.replyTo && (
                      <blockquote className="border-l-2 border-white/30 pl-2 text-xs opacity-70">
                        {(m.replyTo.userId === ticket.userId ? ticket.displayName : sfu.participants.find((p) => p.userId === m.replyTo!.userId)?.displayName) ?? T.participant}: {m.replyTo.content.slice(0, 140)}
                      </blockquote>
                    )}
                    {editing?.id === m.id ? (
                      <div className="flex gap-1">
                        <input className="min-w-0 flex-1 rounded bg-white/10 px-1" value={editing.text} onChange={(e) => setEditing({ id: m.id, text: e.target.value })} />
                        <button
                          type="button"
                          onClick={() => {
                            const next = editing.text;
                            if (!next.trim()) return;
                            updateGuestMeetingMessage(joinToken, ticket.token, m.id, next).then(
                              () => {
                                patch(m.id, { content: next, updatedAt: new Date().toISOString() });
                                setEditing(null);
                              },
                              (e: unknown) => toastError(e, T.editFailed),
                            );
                          }}
                        >
                          {T.save}
                        </button>
                        <button type="button" onClick={() => setEditing(null)}>
                          {T.cancel}
                        </button>
                      </div>
                    ) : (
                      <p className="break-words whitespace-pre-wrap">
                        {messageParts(m.content).map((part, i) =>
                          part.href ? (
                            <a key={i} href={part.href} className="underline" onClick={(e) => (e.preventDefault(), void openExternalUrl(part.href!))}>
                              {part.text}
                            </a>
                          ) : (
                            <span key={i}>{part.text}</span>
                          ),
                        )}
                      </p>
                    )}
                    {m.attachments.map((a) => (
                      <button key={a.fileId} type="button" title={T.openFile} className="block text-xs underline" onClick={() => void openExternalUrl(guestMeetingFileUrl(joinToken, a.fileId))}>
                        {a.name || T.sharedFile}
                      </button>
                    ))}
                    <div className="flex flex-wrap gap-1">
                      {[...new Set(m.reactions.map((r) => r.emoji))].map((emoji) => (
                        <span key={emoji} className={`rounded-full px-1.5 text-xs ${m.reactions.some((r) => r.emoji === emoji && r.userId === ticket.userId) ? 'bg-primary/40' : 'bg-white/10'}`}>
                          {emoji} {m.reactions.filter((r) => r.emoji === emoji).length}
                        </span>
                      ))}
                    </div>
                    <div className="flex gap-2 text-xs opacity-70">
                      <button type="button" aria-label={T.reply} onClick={() => setReplyTo(m)}>
                        <Reply className="size-3" aria-hidden />
                      </button>
                      <button type="button" aria-label={T.addReaction} onClick={() => setPickerFor(pickerFor === m.id ? null : m.id)}>
                        <SmilePlus className="size-3" aria-hidden />
                      </button>
                      <button
                        type="button"
                        aria-label={T.copy}
                        onClick={() =>
                          void copyToClipboard(m.content).then(() => {
                            setCopied(m.id);
                            setTimeout(() => setCopied((id) => (id === m.id ? null : id)), 1500);
                          })
                        }
                      >
                        {copied === m.id ? <Check className="size-3" aria-hidden /> : <Copy className="size-3" aria-hidden />}
                      </button>
                      {mine && (
                        <>
                          <button type="button" onClick={() => setEditing({ id: m.id, text: m.content })}>
                            {T.edit}
                          </button>
                          <button
                            type="button"
                            aria-label={T.delete}
                            onClick={() =>
                              void deleteGuestMeetingMessage(joinToken, ticket.token, m.id).then(
                                () => chat.setMessages((list) => list.filter((x) => x.id !== m.id)),
                                (e: unknown) => toastError(e, T.deleteFailed),
                              )
                            }
                          >
                            <Trash2 className="size-3" aria-hidden />
                          </button>
                        </>
                      )}
                    </div>
                    {pickerFor === m.id && (
                      <div className="flex gap-1">
                        {GUEST_REACTIONS.slice(0, 5).map((emoji) => (
                          <button
                            key={emoji}
                            type="button"
                            onClick={() => {
                              setPickerFor(null);
                              reactToGuestMeetingMessage(joinToken, ticket.token, m.id, emoji).then(
                                (answer) => patch(m.id, { reactions: answer.reactions }),
                                (e: unknown) => toastError(e, T.reactFailed),
                              );
                            }}
                          >
                            {emoji}
                          </button>
                        ))}
                      </div>
                    )}
                  </li>
                );
              })}
            </ol>
            {replyTo && (
              <div className="flex items-center gap-1 px-3 text-xs opacity-80">
                <span className="flex-1 truncate">{T.replyingTo(replyTo.userId === ticket.userId ? T.yourself : nameOf(replyTo), replyTo.content.slice(0, 80))}</span>
                <button type="button" aria-label={T.cancelReply} onClick={() => setReplyTo(null)}>
                  <X className="size-3" aria-hidden />
                </button>
              </div>
            )}
            {file && (
              <div className="flex items-center gap-1 px-3 text-xs">
                <span className="flex-1 truncate">
                  {file.name} ({(file.size / 1_048_576).toFixed(1)} MB)
                </span>
                <button type="button" aria-label={T.removeAttachment} onClick={() => setFile(null)}>
                  <X className="size-3" aria-hidden />
                </button>
              </div>
            )}
            <div className="flex items-center gap-1 p-2">
              <input
                ref={fileInput}
                type="file"
                hidden
                onChange={(e) => {
                  const chosen = e.target.files?.[0];
                  if (chosen) {
                    if (acceptableAttachment(chosen.size)) setFile(chosen);
                    else toast.error(T.badFile);
                  }
                  e.target.value = '';
                }}
              />
              <button type="button" aria-label={T.attach} title={T.attach} onClick={() => fileInput.current?.click()}>
                <Paperclip className="size-4" aria-hidden />
              </button>
              <input
                className="min-w-0 flex-1 rounded bg-white/10 px-2 py-1 text-sm"
                placeholder={T.placeholder}
                value={text}
                maxLength={MAX_MESSAGE_LENGTH}
                onChange={(e) => setText(e.target.value)}
                onKeyDown={(e) => e.key === 'Enter' && void send()}
              />
              <button type="button" aria-label={sending ? T.sending : T.send} onClick={() => void send()}>
                <Send className="size-4" aria-hidden />
              </button>
            </div>
          </aside>
        )}
      </div>
      <footer className="relative flex items-center justify-center gap-2 p-3">
        <Button variant="secondary" size="sm" onClick={() => void client.toggleAudio()}>
          {sfu.localAudioEnabled ? <Mic aria-hidden /> : <MicOff aria-hidden />}
          {sfu.localAudioEnabled ? T.mute : T.unmute}
        </Button>
        {!voiceRoom && (
          <Button
            variant="secondary"
            size="sm"
            onClick={() =>
              void (async () => {
                const fallback = !sfu.localVideoEnabled && !client.hasLiveVideoTrack() ? await nativeCamera.ensureStream() : null;
                await client.toggleVideo(fallback);
              })()
            }
          >
            {sfu.localVideoEnabled ? <VideoOff aria-hidden /> : <Video aria-hidden />}
            {sfu.localVideoEnabled ? T.stopVideo : T.startVideo}
          </Button>
        )}
        <Button variant="secondary" size="sm" onClick={() => setReactionsOpen(!reactionsOpen)}>
          {T.reactions}
        </Button>
        {reactionsOpen && (
          <div className="absolute bottom-14 flex gap-1 rounded-full bg-neutral-800 p-1">
            {GUEST_REACTIONS.map((emoji) => (
              <button key={emoji} type="button" className="px-1 text-lg" onClick={() => react(emoji)}>
                {emoji}
              </button>
            ))}
          </div>
        )}
        <Button variant="secondary" size="sm" onClick={() => setChatOpen(!chatOpen)}>
          {chatOpen ? T.hideChat : T.showChat}
          {!chatOpen && chat.unread > 0 && <span className="rounded-full bg-primary px-1.5 text-xs">{unreadText(chat.unread)}</span>}
        </Button>
        {sfu.error && <span className="text-xs text-error">{sfu.error}</span>}
      </footer>
    </div>
  );
}
