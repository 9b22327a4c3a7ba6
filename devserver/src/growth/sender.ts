/**
 * The growth engine's outbox: queued outreach e-mails go out by the server's clock, one every 15 s
 * per campaign and never more in one day than the campaign's daily limit. This server has no real
 * growth sender, so a send is recorded on the message (status SENT, sentAt) and the company's
 * history. An unsubscribed, suppressed or invalid address is never written to: its message fails with the reason.
 */
import { randomUUID } from 'node:crypto';
import type { App } from '../core/app.ts';
import { clockNowMs, onClockChange } from '../core/clock.ts';
import type { Store } from '../core/store.ts';
import type { GrowthCompanyRecord, OutreachMessageRecord } from './records.ts';
import { classifyPendingReplies } from './replies.ts';

export const SEND_SPACING_MS = 15_000;
const DAY_MS = 86_400_000;
/** Stages a first e-mail moves on to "contacted". */
const BEFORE_CONTACT = new Set(['DISCOVERED', 'QUALIFIED', 'RESEARCHING', 'READY']);

const dayOf = (ms: number) => Math.floor(ms / DAY_MS);

/**
 * The send times of `count` newly queued messages of a campaign: 15 s apart, the first at once or
 * 15 s after the campaign's last queued one.
 */
export function sendSlots(store: Store, campaignId: string | null, count: number, nowMs: number): string[] {
  let start = nowMs;
  if (campaignId) {
    const last = store.growthMessages
      .list((m) => m.campaignId === campaignId && m.status === 'QUEUED' && m.dueAt !== null)
      .reduce((latest, m) => Math.max(latest, Date.parse(m.dueAt!)), -Infinity);
    if (Number.isFinite(last)) start = Math.max(nowMs, last + SEND_SPACING_MS);
  }
  return Array.from({ length: count }, (_, i) => new Date(start + i * SEND_SPACING_MS).toISOString());
}

/** Sends every queued message whose time has come; answers how many went out. */
export function sendDue(store: Store, nowMs: number): number {
  const due = store.growthMessages
    .list((m) => m.status === 'QUEUED' && (m.dueAt === null || Date.parse(m.dueAt) <= nowMs))
    .sort((a, b) => (a.dueAt ?? '').localeCompare(b.dueAt ?? '') || a.createdAt.localeCompare(b.createdAt) || a.id.localeCompare(b.id));
  let sent = 0;
  const today = dayOf(nowMs);
  for (const message of due) {
    const campaign = message.campaignId ? store.growthCampaigns.get(message.campaignId) : undefined;
    if (campaign?.status === 'PAUSED') continue;
    if (campaign) {
      const sentToday = store.growthMessages.count((m) => m.campaignId === campaign.id && m.sentAt !== null && dayOf(Date.parse(m.sentAt)) === today);
      if (sentToday >= campaign.dailySendLimit) {
        // The rest of today's queue waits for tomorrow, still 15 s apart.
        const waiting = due.filter((m) => m.campaignId === campaign.id && store.growthMessages.get(m.id)?.status === 'QUEUED');
        waiting.forEach((m, i) => store.growthMessages.update(m.id, { dueAt: new Date((today + 1) * DAY_MS + i * SEND_SPACING_MS).toISOString() }));
        continue;
      }
    }
    if (deliver(store, message, nowMs)) sent++;
  }
  return sent;
}

function deliver(store: Store, message: OutreachMessageRecord, nowMs: number): boolean {
  const contact = message.contactId ? store.growthContacts.get(message.contactId) : undefined;
  const suppressed = Boolean(contact?.email) && store.growthSuppression.count((s) => s.organisationId === message.organisationId && s.email === contact!.email!.toLowerCase()) > 0;
  const refusal = !contact?.email
    ? 'The contact has no e-mail address'
    : contact.isUnsubscribed
      ? 'The contact has unsubscribed'
      : suppressed
        ? 'The address is on the suppression list'
        : contact.emailStatus === 'INVALID'
          ? 'The address is invalid'
          : null;
  if (refusal) {
    store.growthMessages.update(message.id, { status: 'FAILED', error: refusal });
    return false;
  }
  const at = new Date(nowMs).toISOString();
  store.growthMessages.update(message.id, { status: 'SENT', sentAt: at, error: null });
  const company = store.growthCompanies.get(message.companyId);
  if (company) {
    const patch: Partial<GrowthCompanyRecord> = {
      lastActivityAt: at,
      activities: [...company.activities, { id: randomUUID(), type: 'EMAIL_SENT', message: `Email sent to ${contact!.email}`, userId: null, createdAt: at }],
    };
    if (BEFORE_CONTACT.has(company.stage)) {
      patch.stage = 'CONTACTED';
      patch.pipelineEvents = [...company.pipelineEvents, { id: randomUUID(), fromStage: company.stage, toStage: 'CONTACTED', note: null, source: 'outreach', createdAt: at }];
    }
    store.growthCompanies.update(company.id, patch);
  }
  return true;
}

/** Runs the outbox and the reply-analysis worker: every second and whenever the clock is set; answers how to stop. */
export function startGrowthSender(app: App): () => void {
  const tick = () => {
    sendDue(app.store, clockNowMs());
    classifyPendingReplies(app.store);
  };
  const timer = setInterval(tick, 1_000);
  timer.unref();
  const stopClock = onClockChange(tick);
  return () => {
    clearInterval(timer);
    stopClock();
  };
}
