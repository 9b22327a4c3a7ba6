// The e-mail set-up step of a new organisation, offered by a feature and handed over once by the feature list.
import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import type { EmailSetupStepLoader, EmailSetupStepProps } from '../manifest';

let registered: LazyExoticComponent<ComponentType<EmailSetupStepProps>> | null = null;

/** Takes the loader of the step; answers how to take it back. */
export function registerEmailSetupStep(loader: EmailSetupStepLoader | undefined): () => void {
  registered = loader ? lazy(loader) : null;
  return () => {
    registered = null;
  };
}

/** The registered step, or null while no feature offers one. */
export const registeredEmailSetupStep = () => registered;
