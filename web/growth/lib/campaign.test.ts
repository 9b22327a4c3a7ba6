import { describe, expect, it } from 'vitest';
import type { GrowthCampaign } from '../types';
import {
  DefaultOutreachSequence, campaignBody, campaignChips, canSendBatch, cardBatchToast, deleteQuestion, newCampaignForm, outreachSignature, statusAction, templateDraft, templateUpdate,
} from './campaign';

const SIGNATURE = 'Best,\nAsha, Growth lead at Zentrova One\nhttps://example.test';

describe('the template dialog', () => {
  it.each([
    ['nothing of its own: the five default subjects and the first default step', { subjectTemplates: [], bodyTemplate: null, sequenceSteps: [] }, 5, 'I came across {{Company}}'],
    ['its own sequence: the first step', { subjectTemplates: ['Hi {{Company}}'], bodyTemplate: null, sequenceSteps: [{ delayDays: 0, body: 'Own step' }] }, 1, 'Own step'],
    ['its own body first', { subjectTemplates: [], bodyTemplate: 'Own body', sequenceSteps: [{ delayDays: 0, body: 'Own step' }] }, 5, 'Own body'],
  ])('%s', (_name, campaign, subjects, body) => {
    const draft = templateDraft(campaign, SIGNATURE);
    expect(draft.subjects.split('\n')).toHaveLength(subjects);
    expect(draft.body).toContain(body);
  });

  it('default bodies are paragraphs split by one empty line, each ending with the signature', () => {
    const { steps, subjects } = DefaultOutreachSequence(SIGNATURE);
    expect(steps.map((s) => s.delayDays)).toEqual([0, 4, 9, 15]);
    expect(subjects[1]).toBe("A question about {{Company}}'s team workflows");
    for (const step of steps) expect(step.body.endsWith(`\n\n${SIGNATURE}`)).toBe(true);
    expect(steps[3]!.body).toBe(`Hi {{FirstName}},\n\nI'll close the loop here.\n\n${SIGNATURE}`);
  });

  it.each([
    ['blank lines and spaces between subject lines', { sequenceSteps: [] }, 'One\n\n  Two  \r\n \nThree\n', 'Body', { subjectTemplates: ['One', 'Two', 'Three'], bodyTemplate: 'Body' }],
    ['its own sequence gets its first step replaced, the rest unchanged', { sequenceSteps: [{ delayDays: 2, body: 'old' }, { delayDays: 4, body: 'second' }] }, 'S', 'New',
      { subjectTemplates: ['S'], bodyTemplate: 'New', sequenceSteps: [{ delayDays: 0, body: 'New' }, { delayDays: 4, body: 'second' }] }],
  ])('saves %s', (_name, campaign, subjects, body, update) => {
    expect(templateUpdate(campaign, subjects, body)).toEqual(update);
  });

  it.each([
    [undefined, 'Best,\nGrowth team, Zentrova One\nhttps://www.zentrova.one'],
    ['  ', 'Best,\nGrowth team, Zentrova One\nhttps://www.zentrova.one'],
    ['Cheers,\\nMeera\\nhttps://x.test', 'Cheers,\nMeera\nhttps://x.test'],
  ])('the signature setting %j reads as %j', (setting, signature) => {
    expect(outreachSignature(setting)).toBe(signature);
  });
});

describe('campaign cards', () => {
  it.each([
    ['DRAFT', 'Activate', true],
    ['PAUSED', 'Resume', true],
    ['ACTIVE', 'Pause', false],
    ['COMPLETED', 'Pause', false],
  ])('%s shows %s', (status, label, resumes) => {
    expect(statusAction(status)).toEqual({ label, resumes });
  });

  it.each([
    [{ bodyTemplate: null, sequenceSteps: [] }, false],
    [{ bodyTemplate: '', sequenceSteps: [] }, false],
    [{ bodyTemplate: 'Hi', sequenceSteps: [] }, true],
    [{ bodyTemplate: null, sequenceSteps: [{ delayDays: 0, body: 'x' }] }, true],
  ])('%j offers Send batch: %s', (campaign, offered) => {
    expect(canSendBatch(campaign)).toBe(offered);
  });

  it('asks before deleting, names the count, and toasts the batch with the skipped count only when some were', () => {
    expect(deleteQuestion({ name: 'India SaaS', _count: { companies: 12 } })).toBe('Delete "India SaaS" and all 12 companies, contacts and messages? This cannot be undone.');
    expect(cardBatchToast({ queued: 4, skippedNoEmail: 0 })).toBe('4 emails queued — sending one every 15s');
    expect(cardBatchToast({ queued: 4, skippedNoEmail: 2 })).toBe('4 emails queued — sending one every 15s · 2 skipped (no email)');
  });

  it('chips show the size only when both ends are set', () => {
    const c = { approvalMode: 'SEMI_AUTO', dailySendLimit: 25, country: 'India', employeeMin: 10, employeeMax: null } as unknown as GrowthCampaign;
    expect(campaignChips(c)).toEqual(['semi auto', '25/day', 'India']);
    expect(campaignChips({ ...c, employeeMax: 50 })).toEqual(['semi auto', '25/day', 'India', '10–50 employees']);
  });

  it('a new campaign leaves out the empty ICP and templates and starts as a draft', () => {
    expect(campaignBody({ ...newCampaignForm(), name: ' Pune ' })).toEqual({
      name: 'Pune', country: 'India', targetCount: 100, approvalMode: 'MANUAL', dailySendLimit: 25, objective: '', status: 'DRAFT', sources: ['google_places'],
    });
    expect(campaignBody({ ...newCampaignForm(), name: 'X', icpProfileId: 'p', bodyTemplate: 'Hi' })).toMatchObject({ icpProfileId: 'p', bodyTemplate: 'Hi' });
  });
});
