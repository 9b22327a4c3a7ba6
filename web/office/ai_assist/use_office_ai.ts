import { useCallback, useState } from 'react';
import { toastError } from '@zentrova-one/ui';
import { useAiFeatureEnabled, usePermissions } from '../../app/permissions';
import { requestOfficeAi } from './ai';

export interface OfficeAi {
  allowed: boolean;
  busy: boolean;
  ask(prompt: string, options?: { sourceText?: string; system?: string }): Promise<string | undefined>;
}

/** Whether the member may use office AI, and the one request it makes; a failure is shown and answers nothing. */
export function useOfficeAiAssist(): OfficeAi {
  const { can } = usePermissions();
  const policyAllows = useAiFeatureEnabled('workspaceAi');
  const [busy, setBusy] = useState(false);
  const ask = useCallback(async (prompt: string, options: { sourceText?: string; system?: string } = {}) => {
    setBusy(true);
    try {
      return (await requestOfficeAi({ prompt, ...options })).result;
    } catch (error) {
      toastError(error);
      return undefined;
    } finally {
      setBusy(false);
    }
  }, []);
  return { allowed: can('office.ai.use') && policyAllows, busy, ask };
}
