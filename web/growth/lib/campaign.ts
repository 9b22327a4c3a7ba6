/** Campaign rules shared by the campaign list and page: approval modes, buttons, toasts and the e-mail template. */
import type { GrowthCampaign } from '../types';
import { lowerSpaced } from './values';

export const APPROVAL_MODES = [
  ['MANUAL', 'Manual approval'],
  ['SEMI_AUTO', 'Semi-automated'],
  ['AUTO', 'Automated'],
] as const;

/** The new-campaign form with its defaults; empty icpProfileId means the default ICP. */
export interface CampaignForm {
  name: string;
  icpProfileId: string;
  country: string;
  targetCount: number;
  approvalMode: string;
  dailySendLimit: number;
  objective: string;
  subjectTemplate: string;
  bodyTemplate: string;
}

export const newCampaignForm = (): CampaignForm => ({
  name: '', icpProfileId: '', country: 'India', targetCount: 100, approvalMode: 'MANUAL', dailySendLimit: 25, objective: '', subjectTemplate: '', bodyTemplate: '',
});

/** The body of `createCampaign`: empty ICP and templates left out, a draft fed by the places source. */
export function campaignBody(form: CampaignForm): Record<string, unknown> {
  const { icpProfileId, subjectTemplate, bodyTemplate, ...rest } = form;
  return {
    ...rest,
    name: form.name.trim(),
    ...(icpProfileId ? { icpProfileId } : {}),
    ...(subjectTemplate ? { subjectTemplate } : {}),
    ...(bodyTemplate ? { bodyTemplate } : {}),
    status: 'DRAFT',
    sources: ['google_places'],
  };
}

/** A batch can go out from the card only when there is something to send. */
export const canSendBatch = (c: Pick<GrowthCampaign, 'bodyTemplate' | 'sequenceSteps'>) => Boolean(c.bodyTemplate) || (c.sequenceSteps?.length ?? 0) > 0;

/** The card's status button: "Activate" resumes a draft, "Resume" a paused campaign; anything else pauses. */
export function statusAction(status: string): { label: 'Activate' | 'Resume' | 'Pause'; resumes: boolean } {
  if (status === 'DRAFT') return { label: 'Activate', resumes: true };
  if (status === 'PAUSED') return { label: 'Resume', resumes: true };
  return { label: 'Pause', resumes: false };
}

export const deleteQuestion = (c: Pick<GrowthCampaign, 'name' | '_count'>) =>
  `Delete "${c.name}" and all ${c._count?.companies ?? 0} companies, contacts and messages? This cannot be undone.`;

export function cardBatchToast(r: { queued: number; skippedNoEmail: number }): string {
  return `${r.queued} emails queued — sending one every 15s${r.skippedNoEmail > 0 ? ` · ${r.skippedNoEmail} skipped (no email)` : ''}`;
}

/** The campaign's chips: approval mode, daily limit, country and, when both ends are set, the size. */
export function campaignChips(c: GrowthCampaign): string[] {
  const chips = [lowerSpaced(c.approvalMode), `${c.dailySendLimit ?? 0}/day`];
  if (c.country) chips.push(c.country);
  if (c.employeeMin !== null && c.employeeMin !== undefined && c.employeeMax !== null && c.employeeMax !== undefined) chips.push(`${c.employeeMin}–${c.employeeMax} employees`);
  return chips;
}

const env = import.meta.env as Record<string, string | undefined>;

/**
 * The signature under every outreach e-mail: a deployment setting (VITE_OUTREACH_SIGNATURE, lines
 * separated by "\n"), else the product's own three lines.
 */
export function outreachSignature(setting: string | undefined = env.VITE_OUTREACH_SIGNATURE): string {
  const text = setting?.replaceAll('\\n', '\n').trim();
  return text || 'Best,\nGrowth team, Zentrova One\nhttps://www.zentrova.one';
}

const paragraphs = (lines: string[], signature: string) => [...lines, signature].join('\n\n');

/** The subject lines and steps the template editor starts from when a campaign has none of its own. */
export function DefaultOutreachSequence(signature = outreachSignature()) {
  return {
    subjects: [
      'How does {{Company}} manage work as it grows?',
      "A question about {{Company}}'s team workflows",
      'Connecting projects, people and communication',
      'Reducing coordination across a growing team',
      'Exploring how {{Company}} manages day-to-day work',
    ],
    steps: [
      {
        delayDays: 0,
        body: paragraphs(
          [
            'Hi {{FirstName}},',
            'I came across {{Company}} and noticed {{PersonalizedObservation}}.',
            'As teams grow, keeping conversations, projects, meetings and people operations connected can become harder than expected.',
            'Would you be open to a quick 15-minute conversation?',
          ],
          signature,
        ),
      },
      { delayDays: 4, body: paragraphs(['Hi {{FirstName}},', 'Just following up on my note.', "Is this something you're currently looking at at {{Company}}?"], signature) },
      { delayDays: 9, body: paragraphs(['Hi {{FirstName}},', "I know you have a busy schedule, so I'll keep this brief.", 'Would next week be convenient?'], signature) },
      { delayDays: 15, body: paragraphs(['Hi {{FirstName}},', "I'll close the loop here."], signature) },
    ],
  };
}

/** What the template dialog opens with. */
export function templateDraft(c: Pick<GrowthCampaign, 'subjectTemplates' | 'bodyTemplate' | 'sequenceSteps'>, signature = outreachSignature()): { subjects: string; body: string } {
  const fallback = DefaultOutreachSequence(signature);
  const subjects = c.subjectTemplates?.length ? c.subjectTemplates : fallback.subjects;
  const body = c.bodyTemplate || c.sequenceSteps?.[0]?.body || fallback.steps[0]!.body;
  return { subjects: subjects.join('\n'), body };
}

/** The change the dialog saves: subject lines split and trimmed; the own sequence's first step replaced. */
export function templateUpdate(c: Pick<GrowthCampaign, 'sequenceSteps'>, subjects: string, body: string) {
  const subjectTemplates = subjects.split(/\r?\n/).map((s) => s.trim()).filter(Boolean);
  const update: { subjectTemplates: string[]; bodyTemplate: string | null; sequenceSteps?: GrowthCampaign['sequenceSteps'] } = { subjectTemplates, bodyTemplate: body || null };
  if (c.sequenceSteps?.length) update.sequenceSteps = [{ delayDays: 0, body }, ...c.sequenceSteps.slice(1)];
  return update;
}

export const TEMPLATE_HINT_INITIAL = 'Placeholders: {{Company}}, {{FirstName}}, {{PersonalizedObservation}}, {{city}}, {{industry}}, {{employeeCount}} (generic mailboxes are greeted with "Hi there,")';
export const TEMPLATE_HINT_NEW =
  'Placeholders: {{companyName}}, {{firstName}}, {{contactName}}, {{contactTitle}}, {{industry}}, {{city}}, {{country}}, {{employeeCount}}, {{domain}}, {{website}} — leave empty for AI-written outreach';
