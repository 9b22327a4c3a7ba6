// E-mail client (page to come).
export { emailFeature } from './feature';
