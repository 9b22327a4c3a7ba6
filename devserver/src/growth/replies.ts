/**
 * Replies to outreach e-mails: the list, the simulated inbound reply (a development tool that injects
 * a reply to a sent message as if it had arrived) and the reply-analysis worker, which classifies
 * each new reply by keywords and acts on it: an unsubscribe suppresses the address, an answer moves
 * the company along the pipeline.
 */
import { randomUUID } from 'node:crypto';
import type { App } from '../core/app.ts';
import type { OrgAccess } from '../auth/guard.ts';
import { conflict, notFound } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import type { Store } from '../core/store.ts';
import { clockNowIso } from '../core/clock.ts';
import { requireGrowth } from './access.ts';
import { GROWTH_FAMILIES as F } from './families.ts';
import { GROWTH_STAGES, type GrowthCompanyRecord, type GrowthStage, type OutreachReplyRecord } from './records.ts';
import { fail, growthAccess, paged, paging, requiredText } from './routes.ts';

const MAX_REPLY = 20_000;
/** The statuses of a message that has gone out and may be answered. */
const ANSWERABLE = new Set(['SENT', 'DELIVERED', 'OPENED', 'REPLIED']);

export interface ReplyClassification {
  intent: string;
  intentConfidence: number;
  suggestedNextAction: string;
}

/**
 * The keyword rules, first match wins: the refusals come before the interest they contain
 * ("not interested" holds "interested"), an unsubscribe before everything.
 */
const RULES: ReadonlyArray<{ intent: string; confidence: number; next: string; words: RegExp }> = [
  { intent: 'UNSUBSCRIBE', confidence: 0.95, next: 'Address suppressed — do not contact again', words: /\b(unsubscribe|remove me|take me off|stop (e-?mailing|contacting|sending)|do not (contact|e-?mail)|don't (contact|e-?mail)|opt(ed)? out)\b/ },
  { intent: 'NOT_INTERESTED', confidence: 0.85, next: 'Close the conversation politely', words: /\b(not interested|no thanks|no, thanks|not a fit|no need|we are all set|we're all set|not for us)\b/ },
  { intent: 'OUT_OF_OFFICE', confidence: 0.8, next: 'Follow up after their return', words: /\b(out of (the )?office|on leave|on vacation|auto-?reply|away until)\b/ },
  { intent: 'NOT_NOW', confidence: 0.75, next: 'Set a follow-up for next quarter', words: /\b(not right now|not now|check back|next quarter|later this year|maybe later|circle back)\b/ },
  { intent: 'BOOK_DEMO', confidence: 0.85, next: 'Send a demo booking link', words: /\b(demo|book a (call|meeting)|schedule a (call|meeting)|set up a (call|meeting)|calendar|available (on|next))\b/ },
  { intent: 'INTERESTED', confidence: 0.7, next: 'Answer their questions and offer a call', words: /\b(interested|tell me more|pricing|price|cost|sounds good|learn more|more information|more details)\b/ },
];

/** The intent of a reply by its keywords; a reply that matches none is a question for a human. */
export function classifyReply(body: string): ReplyClassification {
  const text = body.toLowerCase().replace(/[’‘]/g, "'");
  const rule = RULES.find((r) => r.words.test(text));
  if (rule) return { intent: rule.intent, intentConfidence: rule.confidence, suggestedNextAction: rule.next };
  return { intent: 'OTHER', intentConfidence: 0.4, suggestedNextAction: 'Read and answer by hand' };
}

/** Where an intent moves the company; null leaves the stage alone. */
const STAGE_OF_INTENT: Record<string, GrowthStage | null> = {
  UNSUBSCRIBE: 'NOT_INTERESTED', NOT_INTERESTED: 'NOT_INTERESTED', NOT_NOW: 'NOT_NOW', BOOK_DEMO: 'INTERESTED', INTERESTED: 'INTERESTED', OUT_OF_OFFICE: null, OTHER: null,
};
const stageIndex = (stage: string) => (GROWTH_STAGES as readonly string[]).indexOf(stage);
/** A reply never moves a company that has reached a demo or beyond, nor one already closed. */
const movable = (stage: string) => stageIndex(stage) < stageIndex('DEMO');

function moveCompany(store: Store, companyId: string, toStage: GrowthStage | null, activities: Array<{ type: string; message: string }>, at: string, canMove = movable): void {
  const company = store.growthCompanies.get(companyId);
  if (!company) return;
  const patch: Partial<GrowthCompanyRecord> = {
    lastActivityAt: at,
    activities: [...company.activities, ...activities.map((a) => ({ id: randomUUID(), type: a.type, message: a.message, userId: null, createdAt: at }))],
  };
  if (toStage && toStage !== company.stage && canMove(company.stage)) {
    patch.stage = toStage;
    patch.pipelineEvents = [...company.pipelineEvents, { id: randomUUID(), fromStage: company.stage, toStage, note: null, source: 'reply', createdAt: at }];
  }
  store.growthCompanies.update(company.id, patch);
}

/** Classifies every reply still waiting and acts on each; answers how many were classified. */
export function classifyPendingReplies(store: Store): number {
  const pending = store.growthReplies.list((r) => r.intent === null);
  for (const reply of pending) {
    const result = classifyReply(reply.body);
    const at = clockNowIso();
    store.growthReplies.update(reply.id, result);
    const events = [{ type: 'REPLY_CLASSIFIED', message: `Reply classified as ${result.intent}` }];
    if (result.intent === 'UNSUBSCRIBE') {
      const contact = reply.contactId ? store.growthContacts.get(reply.contactId) : undefined;
      if (contact) {
        store.growthContacts.update(contact.id, { isUnsubscribed: true });
        const email = contact.email?.toLowerCase();
        if (email && !store.growthSuppression.count((s) => s.organisationId === reply.organisationId && s.email === email)) {
          store.growthSuppression.insert({ organisationId: reply.organisationId, email, reason: 'unsubscribe', source: 'reply', createdAt: at });
        }
        events.push({ type: 'UNSUBSCRIBED', message: `${contact.email ?? contact.name} asked to be removed` });
      }
    }
    moveCompany(store, reply.companyId, STAGE_OF_INTENT[result.intent] ?? null, events, at);
  }
  return pending.length;
}

export function registerReplyRoutes(router: Router, app: App): void {
  const { store } = app;

  const replyShape = (r: OutreachReplyRecord) => {
    const company = store.growthCompanies.get(r.companyId);
    const contact = r.contactId ? store.growthContacts.get(r.contactId) : undefined;
    return {
      id: r.id, messageId: r.messageId, company: company ? { id: company.id, name: company.name, stage: company.stage } : null, contact: contact ? { name: contact.name, email: contact.email } : null,
      body: r.body, intent: r.intent, intentConfidence: r.intentConfidence, suggestedNextAction: r.suggestedNextAction, receivedAt: r.receivedAt,
    };
  };

  const messageOf = (access: OrgAccess, id: unknown) => {
    if (typeof id !== 'string' || !id) throw fail('messageId is required');
    const message = store.growthMessages.get(id);
    // Another organisation's ids are not revealed.
    if (!message || message.organisationId !== access.organisation.id) throw notFound('Message not found');
    return message;
  };

  router.get('/growth/outreach/replies', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.replies, 'view');
    const { page, pageSize } = paging(ctx);
    const rows = store.growthReplies
      .list((r) => r.organisationId === access.organisation.id)
      .sort((a, b) => b.receivedAt.localeCompare(a.receivedAt) || b.id.localeCompare(a.id));
    const answer = paged(rows, page, pageSize);
    return { ...answer, items: answer.items.map(replyShape) };
  });

  /** Records a reply to a sent message as if it had arrived; the worker classifies it shortly after. */
  router.post('/growth/outreach/simulate-reply', async (ctx) => {
    const access = await growthAccess(app, ctx);
    requireGrowth(access, F.replies, 'create');
    const body = await ctx.json();
    const message = messageOf(access, body.messageId);
    const text = requiredText(body, 'body', MAX_REPLY);
    if (!ANSWERABLE.has(message.status)) throw conflict(`Only a sent message can be answered (this one is ${message.status})`);
    const at = clockNowIso();
    const reply = store.growthReplies.insert({
      organisationId: access.organisation.id, messageId: message.id, companyId: message.companyId, contactId: message.contactId, body: text,
      intent: null, intentConfidence: null, suggestedNextAction: null, receivedAt: at,
    });
    store.growthMessages.update(message.id, { status: 'REPLIED' });
    const contact = message.contactId ? store.growthContacts.get(message.contactId) : undefined;
    // An answer moves a company forward to "replied", never back from further on.
    moveCompany(store, message.companyId, 'REPLIED', [{ type: 'REPLY_RECEIVED', message: `Reply received from ${contact?.email ?? contact?.name ?? 'the contact'}` }], at, (stage) => stageIndex(stage) < stageIndex('REPLIED'));
    // Classification is queued: the worker runs on the next turn (and on every outbox tick).
    setImmediate(() => classifyPendingReplies(store));
    ctx.res.statusCode = 201;
    return { id: reply.id };
  });
}

/** The replies of one contact, newest first, as the contact page carries them. */
export function repliesOfContact(store: Store, contactId: string) {
  return store.growthReplies
    .list((r) => r.contactId === contactId)
    .sort((a, b) => b.receivedAt.localeCompare(a.receivedAt))
    .map((r) => ({ id: r.id, receivedAt: r.receivedAt, intent: r.intent, body: r.body }));
}
