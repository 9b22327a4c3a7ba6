// One conversation: toolbar, subject, and the messages as cards with the sanitised body, details,
// attachments, AI actions and the reply and forward buttons. Opening it marks its unread messages read.
import { useQueryClient } from '@tanstack/react-query';
import { ArrowLeft, Paperclip, Star } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { Button, cn, toast } from '@zentrova-one/ui';
import { saveBlobToDisk } from '../../app/files';
import { emailApi } from '../api';
import { openComposeWindow } from '../compose_store';
import { emailKeys } from '../keys';
import { attachmentSizeText, messageCountText, messageDateText, senderInitials } from '../lib/format';
import { sanitizeEmailHtml } from '../lib/sanitize';
import { forwardSeed, replyAllSeed, replySeed } from '../lib/seeds';
import { snoozeInstant } from '../lib/snooze';
import { useMarkRead, useThread } from '../queries';
import type { EmailAttachment, EmailMessage, Mailbox } from '../types';
import { AttachmentViewer, viewerKind, type OpenAttachment } from './attachment_viewer';

export const READER_TEXT = {
  back: 'Back',
  loading: 'Loading…',
  failed: "Couldn't load this conversation.",
  noSubject: '(no subject)',
  noContent: '(no content)',
  showDetails: 'show details',
  hideDetails: 'hide details',
  download: 'Download .eml',
  aiFailed: 'AI assist is unavailable right now.',
  remoteHeld: 'Remote images are hidden to protect your privacy.',
  showRemote: 'Show images',
  attachmentFailed: "Couldn't open the attachment.",
} as const;

const TOOLBAR: Array<[string, string]> = [['Archive', 'archive'], ['Report spam', 'spam'], ['Delete', 'trash'], ['Mark as unread', 'unread']];
const CLOSING = new Set(['archive', 'trash', 'spam', 'delete']);

export function ThreadReader({ threadId, mailbox, onBack }: { threadId: string; mailbox: Mailbox; onBack(): void }) {
  const client = useQueryClient();
  const thread = useThread(threadId);
  const messages = useMemo(() => thread.data?.messages ?? [], [thread.data]);
  const unreadIds = useMemo(() => messages.filter((m) => !m.isRead).map((m) => m.id), [messages]);
  useMarkRead(threadId, unreadIds);
  const [viewing, setViewing] = useState<OpenAttachment | null>(null);

  const refresh = () => {
    for (const key of [emailKeys.threadsAll(), emailKeys.thread(threadId), emailKeys.unread()]) void client.invalidateQueries({ queryKey: key });
  };
  const act = async (action: string) => {
    await emailApi.threadAction(threadId, action).catch(() => toast.error("Couldn't update the conversation."));
    refresh();
    if (CLOSING.has(action)) onBack();
  };
  const snooze = async () => {
    await emailApi.snoozeThread(threadId, snoozeInstant(1)).catch(() => toast.error("Couldn't snooze the conversation."));
    refresh();
    onBack();
  };
  const starMessage = async (m: EmailMessage) => {
    await emailApi.bulk({ action: m.isStarred ? 'unstar' : 'star', messageIds: [m.id] }).catch(() => undefined);
    refresh();
  };
  const openAttachment = async (m: EmailMessage, a: EmailAttachment) => {
    try {
      const blob = await emailApi.attachmentBytes(m.id, a.id);
      const kind = viewerKind(a.mimeType, a.filename);
      if (kind) setViewing({ filename: a.filename, blob, kind });
      else await saveBlobToDisk(blob, a.filename);
    } catch {
      toast.error(READER_TEXT.attachmentFailed);
    }
  };

  return (
    <div className="grid gap-3 p-4">
      <div role="toolbar" aria-label="Conversation actions" className="flex flex-wrap items-center gap-1">
        <Button variant="ghost" size="sm" onClick={onBack}><ArrowLeft className="size-4" />{READER_TEXT.back}</Button>
        {TOOLBAR.map(([label, action]) => <Button key={action} variant="ghost" size="sm" onClick={() => void act(action)}>{label}</Button>)}
        <Button variant="ghost" size="sm" onClick={() => void snooze()}>Snooze until tomorrow</Button>
        <Button variant="ghost" size="sm" onClick={() => window.print()}>Print</Button>
      </div>
      {thread.isLoading && <p className="text-sm text-text-muted">{READER_TEXT.loading}</p>}
      {thread.isError && <p className="text-sm text-destructive">{READER_TEXT.failed}</p>}
      {thread.data && (
        <>
          <div>
            <h2 className="text-xl font-semibold">{thread.data.subject || READER_TEXT.noSubject}</h2>
            <p className="text-xs text-text-muted">{messageCountText(messages.length)}</p>
          </div>
          {messages.map((m, i) => (
            <MessageCard
              key={m.id}
              message={m}
              threadId={threadId}
              mailbox={mailbox}
              initiallyOpen={i === messages.length - 1 || !m.isRead}
              onStar={() => void starMessage(m)}
              onAttachment={(a) => void openAttachment(m, a)}
            />
          ))}
        </>
      )}
      <AttachmentViewer open={viewing} onClose={() => setViewing(null)} />
    </div>
  );
}

function SafeBody({ message }: { message: EmailMessage }) {
  const [allowRemote, setAllowRemote] = useState(false);
  const [body, setBody] = useState<{ html: string; blocked: number } | null>(null);
  useEffect(() => {
    let live = true;
    if (message.bodyHtml) void sanitizeEmailHtml(message.bodyHtml, { allowRemote }).then((b) => live && setBody(b));
    return () => {
      live = false;
    };
  }, [message.bodyHtml, allowRemote]);
  if (!message.bodyHtml) {
    return <pre className="font-sans text-sm whitespace-pre-wrap">{message.bodyText || message.snippet || READER_TEXT.noContent}</pre>;
  }
  return (
    <div>
      {body && body.blocked > 0 && (
        <p className="mb-2 flex items-center gap-2 rounded bg-amber-50 px-2 py-1 text-xs text-amber-900">
          {READER_TEXT.remoteHeld}
          <button type="button" className="underline" onClick={() => setAllowRemote(true)}>{READER_TEXT.showRemote}</button>
        </p>
      )}
      {/* The HTML has passed the sanitiser above; nothing else reaches this element. */}
      <div data-testid="message-body" className="email-body text-sm [&_img]:max-w-full" dangerouslySetInnerHTML={{ __html: body?.html ?? '' }} />
    </div>
  );
}

const AI_BUTTONS = [
  { kind: 'summarize', label: 'Summarise', title: undefined, running: 'Summarising…' },
  { kind: 'actions', label: 'Actions', title: 'Extract action items', running: 'Extracting…' },
  { kind: 'reply', label: 'Draft reply', title: 'Draft an AI reply', running: 'Drafting…' },
] as const;

interface MessageCardProps {
  message: EmailMessage;
  threadId: string;
  mailbox: Mailbox;
  initiallyOpen: boolean;
  onStar(): void;
  onAttachment(a: EmailAttachment): void;
}

function MessageCard({ message: m, threadId, mailbox, initiallyOpen, onStar, onAttachment }: MessageCardProps) {
  const [open, setOpen] = useState(initiallyOpen);
  const [details, setDetails] = useState(false);
  const [running, setRunning] = useState<string | null>(null);
  const [aiText, setAiText] = useState<string | null>(null);
  const sender = m.fromName || m.fromAddress;
  const to = m.recipients.filter((r) => r.type === 'to');
  const cc = m.recipients.filter((r) => r.type === 'cc');
  const names = (list: typeof to) => list.map((r) => r.name || r.address).join(', ');

  const runAi = async (kind: string) => {
    setRunning(kind);
    try {
      const answer = await emailApi.aiAssist({ kind, threadId });
      if (kind === 'reply') {
        const text = answer.text.trim();
        openComposeWindow({ ...replySeed(m, mailbox.id), ...(text ? { body: text } : {}) });
      } else setAiText(answer.text);
    } catch {
      setAiText(READER_TEXT.aiFailed);
    } finally {
      setRunning(null);
    }
  };
  const downloadEml = async () => {
    try {
      await saveBlobToDisk(await emailApi.exportBytes(m.id), `${(m.subject || 'message').replace(/[\\/:*?"<>|]+/g, '_')}.eml`);
    } catch {
      toast.error("Couldn't download the message.");
    }
  };

  return (
    <article aria-label={`Message from ${sender}`} className="rounded-lg border border-border bg-surface">
      <button type="button" onClick={() => setOpen((v) => !v)} className="flex w-full items-center gap-3 p-3 text-left">
        <span aria-hidden className="flex size-8 items-center justify-center rounded-full bg-primary/15 text-xs font-semibold text-primary">{senderInitials(sender)}</span>
        <span className={cn('text-sm', !m.isRead && 'font-semibold')}>{sender}</span>
        {!open && <span className="min-w-0 flex-1 truncate text-sm text-text-muted">{m.snippet}</span>}
        <span className="ml-auto text-xs text-text-muted">{messageDateText(m.internalDate)}</span>
      </button>
      {open && (
        <div className="grid gap-3 px-3 pb-3">
          <div className="flex flex-wrap items-center gap-2 text-xs text-text-muted">
            <span>{`to ${names(to)}`}</span>
            <button type="button" className="underline" onClick={() => setDetails((v) => !v)}>{details ? READER_TEXT.hideDetails : READER_TEXT.showDetails}</button>
            <button type="button" aria-label={m.isStarred ? 'Starred' : 'Not starred'} onClick={onStar}>
              <Star className={cn('size-4', m.isStarred ? 'fill-amber-400 text-amber-500' : '')} />
            </button>
            {m.isImportant && <span title="Important" className="text-amber-600">›</span>}
            <span className="ml-auto flex gap-1">
              {AI_BUTTONS.map((b) => (
                <Button key={b.kind} size="sm" variant="secondary" title={b.title} disabled={running !== null} onClick={() => void runAi(b.kind)}>
                  {running === b.kind ? b.running : b.label}
                </Button>
              ))}
            </span>
          </div>
          {details && (
            <dl className="grid grid-cols-[4rem_1fr] gap-x-2 gap-y-1 rounded bg-background p-2 text-xs">
              <dt>from:</dt><dd>{`${m.fromName ?? ''} <${m.fromAddress}>`}</dd>
              <dt>to:</dt><dd>{names(to)}</dd>
              {cc.length > 0 && <><dt>cc:</dt><dd>{names(cc)}</dd></>}
              <dt>date:</dt><dd>{messageDateText(m.internalDate)}</dd>
              <dt>id:</dt><dd className="break-all">{m.headers['message-id']}</dd>
              <dt>auth:</dt><dd className="break-all">{(m.headers['authentication-results'] ?? '').slice(0, 200)}</dd>
              <dt />
              <dd><button type="button" className="text-primary underline" onClick={() => void downloadEml()}>{READER_TEXT.download}</button></dd>
              <dt>labels:</dt><dd>{m.labels.map((l) => l.label.name).join(', ')}</dd>
            </dl>
          )}
          {aiText && <p className="rounded bg-primary/5 p-2 text-sm whitespace-pre-wrap">{aiText}</p>}
          <SafeBody message={m} />
          {m.attachments.length > 0 && (
            <div className="flex flex-wrap gap-2">
              {m.attachments.map((a) => (
                <button key={a.id} type="button" onClick={() => onAttachment(a)} className="flex items-center gap-2 rounded border border-border px-2 py-1 text-xs hover:bg-border/40">
                  <Paperclip className="size-3" />{a.filename}<span className="text-text-muted">{attachmentSizeText(a.size)}</span>
                </button>
              ))}
            </div>
          )}
          <div className="flex gap-2">
            <Button size="sm" variant="secondary" onClick={() => openComposeWindow(replySeed(m, mailbox.id))}> Reply</Button>
            <Button size="sm" variant="secondary" onClick={() => openComposeWindow(replyAllSeed(m, mailbox.id, mailbox.emailAddress))}> Reply all</Button>
            <Button size="sm" variant="secondary" onClick={() => openComposeWindow(forwardSeed(m, mailbox.id))}> Forward</Button>
          </div>
        </div>
      )}
    </article>
  );
}
